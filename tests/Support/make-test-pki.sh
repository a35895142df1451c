#!/usr/bin/env bash
# Makes the tests' own small PKI with the openssl command line, into the
# directory given as the only argument (created when missing). Nothing here
# is trusted outside the tests. Every key is RSA 2048 and unencrypted unless
# said otherwise; every certificate is PEM and valid for ten years from now
# unless said otherwise. Outputs:
#   root.key, root.pem            self-signed CA "Test Root" (serial 1)
#   registrar.key, registrar.pem  CA issued by the root, "Test Registrar" (serial 2)
#   site.key, site.pem            CA issued by the registrar, "Test Site" (serial 3), with the
#                                 name entries Type:Site, GatherURL:http://site.test:52311/cgi-bin/site.pl,
#                                 Server:site.test, Sitename:TestSite
#   operator.key, operator.pem    end entity issued by the site, "Test Operator" (serial 4), with
#                                 Type:Operator and DBName:operator1
#   expired.key, expired.pem      end entity issued by the registrar, "Test Expired" (serial 5),
#                                 valid from 2020-01-01 to 2021-01-01 only
#   noskid.key, noskid.pem        end entity issued by the registrar, "Test No SKID" (serial 6),
#                                 without subject or authority key identifier
#   registrar.crl                 CRL of the registrar (PEM, next update in ten years) revoking
#                                 the expired certificate (serial 5)
#   registrar-crl.der             the same CRL in DER
#   site-encrypted.key            site.key as encrypted PKCS#8 (AES-256-CBC), password in
#                                 site-encrypted.password (no line break)
#   operator.csr                  the operator's certificate request (PEM)
#   chain.pem                     operator, site, registrar and root, in that order
#   report.txt                    3,500 bytes of text to encrypt
#   report-streamed.se            "##SE001", a zero byte, then report.txt encrypted to the site
#                                 certificate by openssl smime -encrypt -binary -aes256 -stream
#                                 -outform DER (BER with indefinite lengths)
#   report-der.se                 the same magic before the non-streamed DER form (definite lengths)
#   clientca.key, clientca.pem    the client certificate authority "/CN=Client Certificate Authority",
#                                 a CA issued by the site (serial 7)
#   client12.key, client12.pem    end entity issued by the client CA (serial 8), "Test Client" with
#                                 the name entry ComputerID:12
#   client13-expired.key/.pem     end entity issued by the client CA (serial 9), ComputerID:13,
#                                 valid from 2020-01-01 to 2021-01-01 only
#   client-noid.key/.pem          end entity issued by the client CA (serial 10), without a
#                                 ComputerID entry
#   ComputersRevoked.crl          CRL signed by the site (DER) revoking serial 8
#   ComputersRevoked-clientca.crl the same list signed by the client CA instead (DER)
#   complete                      written last: the set is whole
set -euo pipefail

out=${1:?usage: make-test-pki.sh DIRECTORY}
mkdir -p "$out"
cd "$out"
rm -f complete
umask 077

cat > extensions.cnf <<'EOF'
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign, digitalSignature
subjectKeyIdentifier = hash

[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign, digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer

[leaf]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer

[noskid]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
subjectKeyIdentifier = none
authorityKeyIdentifier = none
EOF

key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null; }
request() { openssl req -new -key "$1.key" -subj "$2" -out "$1.csr"; }
# issue NAME ISSUER SERIAL SECTION
issue() {
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -set_serial "$3" -days 3650 -sha256 \
    -extfile extensions.cnf -extensions "$4" -out "$1.pem" 2>/dev/null
}

key root
request root "/O=Test PKI/CN=Test Root"
openssl x509 -req -in root.csr -signkey root.key -set_serial 1 -days 3650 -sha256 \
  -extfile extensions.cnf -extensions root -out root.pem 2>/dev/null

key registrar
request registrar "/O=Test PKI/CN=Test Registrar"
issue registrar root 2 ca

key site
request site "/O=Test PKI/CN=Test Site/name=Type:Site/name=GatherURL:http:\/\/site.test:52311\/cgi-bin\/site.pl/name=Server:site.test/name=Sitename:TestSite"
issue site registrar 3 ca

key operator
request operator "/O=Test PKI/CN=Test Operator/name=Type:Operator/name=DBName:operator1"
issue operator site 4 leaf

# A certificate whose validity ended long ago needs fixed dates, which only
# the ca command sets.
key expired
request expired "/O=Test PKI/CN=Test Expired"
mkdir -p ca.db
: > ca.db/index.txt
cat > ca.cnf <<'EOF'
[ca]
default_ca = expired
[expired]
database = ca.db/index.txt
new_certs_dir = ca.db
serial = ca.db/serial
crlnumber = ca.db/crlnumber
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
[anything]
organizationName = optional
commonName = supplied
[leaf]
basicConstraints = critical, CA:FALSE
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
EOF
echo 05 > ca.db/serial
echo 01 > ca.db/crlnumber
openssl ca -batch -notext -config ca.cnf -cert registrar.pem -keyfile registrar.key -in expired.csr \
  -startdate 20200101000000Z -enddate 20210101000000Z -extfile ca.cnf -extensions leaf \
  -out expired.pem 2>/dev/null
# The registrar's revocation list: the expired certificate is revoked.
openssl ca -batch -config ca.cnf -cert registrar.pem -keyfile registrar.key -revoke expired.pem 2>/dev/null
openssl ca -batch -config ca.cnf -cert registrar.pem -keyfile registrar.key -gencrl -crldays 3650 \
  -out registrar.crl 2>/dev/null
openssl crl -in registrar.crl -outform DER -out registrar-crl.der

key noskid
request noskid "/O=Test PKI/CN=Test No SKID"
issue noskid registrar 6 noskid

printf '%s' 'test pki password' > site-encrypted.password
openssl pkcs8 -topk8 -in site.key -v2 aes-256-cbc -passout file:site-encrypted.password -out site-encrypted.key

cat operator.pem site.pem registrar.pem root.pem > chain.pem

for i in $(seq 1 100); do printf 'line %04d of the report to encrypt\n' "$i"; done > report.txt
printf '##SE001\0' > report-streamed.se
openssl smime -encrypt -binary -aes256 -stream -outform DER -in report.txt site.pem >> report-streamed.se
printf '##SE001\0' > report-der.se
openssl smime -encrypt -binary -aes256 -outform DER -in report.txt site.pem >> report-der.se
# Client certificates: the client CA under the site, the computers' own
# certificates under the client CA.
key clientca
request clientca "/CN=Client Certificate Authority"
issue clientca site 7 ca
key client12
request client12 "/O=Test PKI/CN=Test Client/name=ComputerID:12"
issue client12 clientca 8 leaf
key client-noid
request client-noid "/O=Test PKI/CN=Test Client Without ID"
issue client-noid clientca 10 leaf
key client13-expired
request client13-expired "/O=Test PKI/CN=Test Expired Client/name=ComputerID:13"
# One configuration for the CAs below the site, each with its own database.
cat > client-ca.cnf <<'EOF2'
[ca]
default_ca = client
[client]
database = $dir/index.txt
new_certs_dir = $dir
serial = $dir/serial
crlnumber = $dir/crlnumber
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
preserve = yes
[anything]
organizationName = optional
commonName = supplied
name = optional
[leaf]
basicConstraints = critical, CA:FALSE
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
EOF2
for ca in clientca site; do
  mkdir -p "$ca.db"
  : > "$ca.db/index.txt"
  echo 09 > "$ca.db/serial"
  echo 01 > "$ca.db/crlnumber"
  sed "s|\$dir|$ca.db|g" client-ca.cnf > "$ca.db/ca.cnf"
done
openssl ca -batch -notext -config clientca.db/ca.cnf -cert clientca.pem -keyfile clientca.key \
  -in client13-expired.csr -startdate 20200101000000Z -enddate 20210101000000Z -extfile clientca.db/ca.cnf \
  -extensions leaf -out client13-expired.pem 2>/dev/null
# The revocation lists name serial 8 through an index entry of each CA.
for ca in clientca site; do
  printf 'R\t301001010000Z\t200101000000Z\t08\tunknown\t/CN=Test Client\n' > "$ca.db/index.txt"
  openssl ca -batch -config "$ca.db/ca.cnf" -cert "$ca.pem" -keyfile "$ca.key" -gencrl -crldays 3650 \
    -out "$ca.db/revoked.crl" 2>/dev/null
done
openssl crl -in site.db/revoked.crl -outform DER -out ComputersRevoked.crl
openssl crl -in clientca.db/revoked.crl -outform DER -out ComputersRevoked-clientca.crl

find . -maxdepth 1 -name '*.csr' ! -name operator.csr -delete
touch complete
