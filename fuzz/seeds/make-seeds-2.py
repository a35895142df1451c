import os, zlib, struct, subprocess, tempfile
def put(target, name, data):
    d = os.path.join(os.path.dirname(__file__), '..', 'corpus', target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str): data = data.encode('latin-1')
    open(os.path.join(d, name), 'wb').write(data)

SC = b'##SC001\0'; SN = b'##SN001\0'
for i, content in enumerate([b'', b'123456789', b'line\n' * 50]):
    put('CompressedFile', 'sc%02d' % i, SC + b'\0\0\0\0' + zlib.compress(content))
put('CompressedFile', 'sn00', SN + b'\0\0\0\0' + b'stored content')
put('CompressedFile', 'cut', SC + b'abc')
put('CompressedFile', 'plain', b'not framed at all')

date = b'Thu, 01 Jan 1970 00:00:00 +0000'
def header(name, size, d=date):
    return b'_' + bytes([len(name) + 1]) + name + b'\0' + bytes([len(d)]) + d + struct.pack('<I', size)
def entry(name, content, d=date):
    return header(name, len(content), d) + content
end = b'_\0'
archives = [entry(b'a', b'first') + entry(b'a', b'second', b'not a date') + end,
            header(b'd/', 0) + entry(b'd/f', b'in d') + end,
            header(b'./d/./', 0) + entry(b'd/./f', b'dot') + end,
            entry(b'../escape', b'x') + end, entry(b'/abs', b'x') + end, entry(b'caf\xe9.txt', b'legacy') + end,
            entry(b'a', b'abc'), entry(b'', b'x') + end]
for i, a in enumerate(archives):
    put('Archive', 'raw%02d' % i, a)
put('Archive', 'compressed00', SC + b'\0\0\0\0' + zlib.compress(archives[1]))

diffs = [bytes([0x41, 0x0F, 0x11, 0x02]) + b'xy' + bytes([0x21, 0x04, 0x41, 0x01]), bytes([0x44, 0x04, 0x03, 0x02, 0x01]),
         bytes([0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x02]), bytes([0x42, 0x2C]), bytes([0x11, 0x03]) + b'a',
         bytes([0x15]), bytes([0x40]), bytes([0x31, 0x00]), bytes([0x61, 0x05])]
for i, d in enumerate(diffs):
    put('Difference', 'diff%02d' % i, d)

def doc(lines): return '\r\n'.join(lines) + '\r\n'
def listdoc(boundary, versions, names):
    t = doc(['Content-Type: multipart/x-directory2; boundary="%s"' % boundary, 'Source-versions: ' + versions, 'X: y', ''])
    for n in names:
        t += doc(['--' + boundary, '', 'Name: ' + n, 'Type: FILE', 'URL: http://h/' + n,
                  'Modified: Sat, 29 Feb 2020 01:02:03 +0000', 'Creation-versions: ' + versions, ''])
    return t + '--' + boundary + '--'
def collection(boundary, parts):
    t = doc(['Content-Type: multipart/mixed; boundary="%s"' % boundary, ''])
    for p in parts: t += '--' + boundary + '\r\n' + p + '\r\n'
    return t + '--' + boundary + '--\r\n'
lists = [listdoc('L', '1', ['a', 'b']), collection('M1', [listdoc('L1', '2', ['b', 'a']), collection('M2', [listdoc('L2', '1,1', ['C', 'a'])])]),
         doc(['MIME-Version: 1.0', 'Content-Type: multipart/x-directory2; boundary="BB"', 'Version: 7', '']) + '--BB\r\nName: d/\r\nType: DIRECTORY\r\n\r\n--BB--']
for i, l in enumerate(lists):
    put('FileList', 'list%02d' % i, l)
put('FileList', 'list-framed', SC + b'\0\0\0\0' + zlib.compress(lists[1].encode()))

times = ["Tue, 01 Jan 2019 10:00:00 +0000", " \t01\r\nJan  2019 10:00:00 ut ", "01 Jan 99 10:00 EST", "29 Feb 2020 23:59:59 -0530",
         "Wed, 01 Jan 2019 10:00:00 +0000", "1 Jan 2019 10:00:00", "2 days, 03:00:00", "-1 day, 02:00:00", "1.5 days", "00:00:01.5",
         "P1DT1M30S", "PT1.500000S", "2019-01-01T10:00:00Z", "2019-01-01", "20190101T100000", "10:00:00 +0200"]
for i, t in enumerate(times):
    put('TimeText', 'time%02d' % i, t)

sha1 = 'a' * 40; sha256 = 'b' * 64
scripts = ["download http://host/a.exe\ncontinue if {(size of it = 1024) and (sha1 of it = \"%s\")}\n" % sha1,
           "download as local.bin http://host/x", "prefetch f.bin SHA1:%s size:99 http://h/f sha256:%s" % (sha1, sha256),
           "begin prefetch block\nadd prefetch item name=a size=1 url=http://h/a sha1=%s ; name=b size = 2 url=http://h/b sha256=%s\nadd nohash prefetch item url=http://h/c name=c\nend prefetch block\n" % (sha1, sha256),
           "if {false}\ndownload http://h/1\nelseif {true}\ndownload http://h/2\nelse\nendif\ndownload http://h/3",
           "createfile until END\nline {x}\nEND\ndelete __createfile\nrun \"{pathname of regapp \"a\"}\"",
           "override wait\ncompletion=job\nhidden=true\nwait cmd.exe\naction requires restart\naction lock until 2030",
           "regset \"[HKEY_LOCAL_MACHINE\\x]\" \"v\"=\"d\"\nappendfile {{literal}}\nframbulate\n"]
for i, s in enumerate(scripts):
    put('ActionScript', 'script%02d' % i, s)

def le32(n): return struct.pack('<I', n)
def sized(b): return le32(len(b)) + b
binaries = [bytes([0]) + b'\x01\x01' + b'\x02\x00' + le32(7) + struct.pack('<q', -5) + struct.pack('<d', 1.5) + sized(b'text') + b'\0' * 20,
            bytes([3]) + le32(2) + sized(b'a') + sized(b'b'), bytes([6]) + le32(1) + sized(b'k') + sized(b'v') + le32(2) + le32(1) + le32(2) + le32(0),
            bytes([8]) + le32(1) + sized(b'name') + sized(b'value'), bytes([9]) + le32(1) + struct.pack('<Q', 5) + le32(4) + sized(b'x') + le32(9),
            bytes([11]) + le32(2) + le32(10) + le32(11), bytes([14]) + b'size=1.5 days', bytes([15]) + b'n=Tue, 01 Jan 2019 10:00:00 +0000',
            bytes([1]) + le32(3) + sized(b'relevance'), bytes([2]) + le32(2) + sized(b'one') + sized(b'two'), bytes([0xFF]) + b'\xff' * 8]
for i, b in enumerate(binaries):
    put('BinaryValues', 'bin%02d' % i, b)

masthead = ('MIME-Version: 1.0\nContent-Type: multipart/related; boundary="XYZ"; type="Application/x-Remedo-Site-Masthead"\n'
            'X-Remedo-Site-Name: TestSite\nX-Remedo-Site-Gather-URL: http://site.test:52311/cgi-bin/site.pl\nOrganization: Test PKI\n\n'
            '--XYZ\nContent-Type: text/plain\nContent-ID: Operator-List\n\nversion=2\n'
            ':seq=1:cn=Ann:type=master:dbname=ann:actions=Enable:dbis=false:\n:seq=2:cn=Bob:type=master:dbname=bob:actions=Disable:dbis=false:\n'
            '--XYZ\nContent-Type: text/plain\n\nThe Test Site\n--XYZ\nContent-Type: text/plain\nContent-ID: encryption-certificate\n\nCERT\n'
            '--XYZ\nContent-Type: image/x-bmp\n\nBM\n--XYZ--\n')
put('Masthead', 'unsigned', masthead)
put('Masthead', 'operators', 'version=2\n:seq=1:cn=Ann:type=master:dbname=ann:actions=Enable:dbis=false:\n:seq=x:cn=:\n')

# Signed and encrypted forms, made with a throw-away key by the openssl tool.
with tempfile.TemporaryDirectory() as t:
    key, cert = os.path.join(t, 'k.pem'), os.path.join(t, 'c.pem')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
                    '-subj', '/CN=12', '-days', '1'], check=True, capture_output=True)
    def openssl(args, data):
        return subprocess.run(['openssl'] + args, input=data, check=True, capture_output=True).stdout
    report = b'Computer report\nline two\n'
    signed = openssl(['smime', '-sign', '-signer', cert, '-inkey', key, '-md', 'sha256'], report)
    put('ClientReportSignature', 'signed', signed)
    put('ClientReportSignature', 'unsigned', report)
    put('Masthead', 'signed', openssl(['smime', '-sign', '-signer', cert, '-inkey', key, '-nodetach', '-md', 'sha256'], masthead.encode()))
    put('Masthead', 'detached', openssl(['smime', '-sign', '-signer', cert, '-inkey', key, '-md', 'sha256'], masthead.encode()))
    enc = openssl(['cms', '-encrypt', '-binary', '-stream', '-outform', 'DER', '-aes256', cert], b'secret content\n' * 10)
    put('EncryptedFile', 'se00', b'##SE001\0' + enc)
    put('EncryptedFile', 'se01', enc)
    put('EncryptedFile', 'se02', b'##SE001\0' + enc[:40])
