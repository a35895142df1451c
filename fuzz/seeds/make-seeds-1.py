import os
def put(target, name, data):
    d = os.path.join(os.path.dirname(__file__), '..', 'corpus', target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str): data = data.encode('latin-1')
    open(os.path.join(d, name), 'wb').write(data)

heads = [
 "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", "GET /a HTTP/1.1\nHost: x\n\n", "DELETE /a HTTP/1.1\r\nX: 1\r\n\r\n",
 "get / HTTP/1.1\r\nHost: x\r\n\r\n", "GET /\r\nHost: x\r\n\r\n", "GET / HTTP/1.1\r\nNoColon\r\n\r\n",
 "GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", "GET / HTTP/1.1\r\nA: b\rc\r\n\r\n",
 "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
 "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
 "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\nxx",
 "PUT /path?q=1 HTTP/1.1\r\nHost:  example  \r\nX-A: 1\r\nX-A: 2\r\n\r\nbody",
]
for i, h in enumerate(heads):
    put('HTTPRequestHead', 'head%02d' % i, chr(i * 5) + h)

urls = ["x://user:pw@[::1]:8080/a/b;p?q=1#f", "x://host", "mailto:a?b", "//host/p", "a//b", "x:a/b", "#x",
        "localhost:8080/x", "x://h?a:b@c/d", "x://u@h:1@g:2/", "?q", "a/b:c", "x://h/a#b#c",
        "http://h:99999/p", "cid:%41%42", "../../x/./y?z\0http://a/b/c/d;p?q",
        "g;x?y#s\0http://a/b/c/d;p?q", "%zz%4\0x://h/%2e%2E/"]
for i, u in enumerate(urls):
    put('URL', 'url%02d' % i, u)

params = [
 "\0/x?a=1&b=2&a=3&empty=&flag", "\0/x?a=%41%zz+b&&=v", "\x01application/x-www-form-urlencoded\0a=1&b=%20x",
 "\x01\0new=1&x=\n",
 "\x01multipart/form-data; boundary=b\0--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\nContent-Type: text/plain\r\n\r\ndata\r\n--b--\r\n",
 "\x02a=1; b=\"two\"; $Version=1; c", "\x02 ; =x; a==b;;",
]
for i, p in enumerate(params):
    put('RequestParameters', 'params%02d' % i, p)

jsons = ['{"a": [{"b": 1}, {"b": 2}], "x.y": 3, "it\'s": 4, "": 5, "q\\"": 6, "sp ace": 7, "br]": 8, "A": 9, "\\n": 10, "c": {"d": {"e": 11}}}',
         "$.a[1].b\0{\"a\": [{\"b\": 1}, {\"b\": 2}]}", "$['x.y']\0{\"x.y\": 3}", "$.c.d.e\0{\"c\": {\"d\": {\"e\": 11}}}",
         '[1, -2.5e10, true, false, null, "\\u00e9\\ud83d\\ude00"]', '{"a":1,}', '[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]',
         '"\\ud800"', '1e999', '$.a[\0[1]']
for i, j in enumerate(jsons):
    put('JSON', 'json%02d' % i, j)

xmls = ['<a x="1">\n  <b>7</b>\n  <b>8</b>\n</a>', '<a><c/></a>', '<?xml version="1.0"?><a x=\'&amp;&lt;\'>t&#65;&#x42;<![CDATA[<x>]]><!-- c --></a>',
        '<a xmlns="urn:t"><b>1</b></a>', '<!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>', '<a><b></a>', '<a x="1" x="2"/>']
for i, x in enumerate(xmls):
    put('XMLValidating', 'xml%02d' % i, chr(i % 2) + x)
    put('XMLSimple', 'xml%02d' % i, chr(i * 3) + x)

form = ("This is the preamble.\r\n--XyZ\r\nContent-Disposition: form-data; name=\"field one\"\r\n\r\nvalue 1\r\n"
        "--XyZ\r\ncontent-DISPOSITION: form-data;\r\n  name=\"upload\"; filename=\"report.txt\"\r\nX-Other: ignored\r\n"
        "Content-Type: application/octet-stream\r\n\r\nline a\r\nline b\r\n\r\n--XyZ\r\nContent-Disposition: form-data; name=empty\r\n\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"bin\"; filename=\"../../etc/passwd\"\r\nContent-Type: image/png\r\n\r\n"
        "\x00\x01\n\r\xff--XyZ\r\n--XyZ--\r\nepilogue\r\n--XyZ\r\nContent-Disposition: form-data; name=\"after the end\"\r\n")
put('MultipartFormData', 'form00', "XyZ\0" + form)
put('MultipartFormData', 'form01', "b\0--b\r\n\r\n--b--")

docs = ["Content-Type: multipart/digest; boundary=D\n\n--D\n\nSubject: one\n\nbody one\n--D\nContent-Type: text/plain\n\ntwo\n--D--\n",
        "Content-Type: multipart/mixed; boundary=\"=_x\"\r\nSubject: =?utf-8?Q?W=C3=B6rld?=\r\n\r\n--=_x\r\nContent-Type: message/rfc822\r\n\r\nSubject: inner\r\nContent-Disposition: attachment; filename=\"a b.txt\"; size=3\r\n\r\nabc\r\n--=_x--\r\n",
        "Content-Type: multipart/alternative; boundary=a\n\n--a\nContent-Type: multipart/related; boundary=b\n\n--b\n\nx\n--b--\n--a--\n"]
for i, d in enumerate(docs):
    put('MIMEMessage', 'doc%02d' % i, chr(255 if i == 0 else 7) + d)

words = ["Hello =?utf-8?Q?W=C3=B6rld?=", "=?iso-8859-1?Q?gr=FC=DF?= =?ISO-8859-1?B?5Q==?=", "=?no-such-character-set?Q?x?=",
         "=?a-name-of-more-than-forty-eight-bytes-is-not-usable?Q?x?=", "=?utf-8?B?w6k=?=  \t =?utf-8?X?a?=", "\x80=?windows-1252?Q?=80?="]
for i, w in enumerate(words):
    put('EncodedWordHeader', 'word%02d' % i, w)
