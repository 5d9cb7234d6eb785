#!/usr/bin/env python3
"""A test SMS gateway on 127.0.0.1 over HTTPS.

sms_test_gateway.py FOLDER [--rogue]

Makes a CA of its own (FOLDER/ca.pem) and a server certificate for 127.0.0.1 signed by it
(with --rogue: by a second CA that the client does not know), then serves on a free port and
prints that port on its first line. Each POST is answered from FOLDER/answers.json (a list of
[status, body]; the last one repeats; a redirect status names another address) and recorded as one JSON line in FOLDER/requests.jsonl:
its path, headers and body, and whether the value of the environment variable SMS_TEST_KEY
stood on the command line of any process while the request was served.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_ca(folder, name):
    key, pem = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", pem,
            "-subj", "/CN=" + name, "-days", "2")
    return key, pem


def make_server_cert(folder, ca_key, ca_pem):
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
            "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
            "-out", pem, "-days", "2", "-extfile", ext)
    return key, pem


def key_on_a_command_line(key):
    if not key:
        return False
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if key.encode() in f.read():
                    return True
        except OSError:
            pass
    return False


def main():
    folder = sys.argv[1]
    rogue = "--rogue" in sys.argv
    ca_key, ca_pem = make_ca(folder, "ca")
    if rogue:
        ca_key, ca_pem = make_ca(folder, "rogue")
    key, pem = make_server_cert(folder, ca_key, ca_pem)
    answers_path = os.path.join(folder, "answers.json")
    requests_path = os.path.join(folder, "requests.jsonl")
    secret = os.environ.get("SMS_TEST_KEY", "")
    served = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("utf-8", "replace")
            record = {"path": self.path, "headers": dict(self.headers.items()), "body": body,
                      "keyOnCommandLine": key_on_a_command_line(secret)}
            with open(requests_path, "a") as f:
                f.write(json.dumps(record) + "\n")
            with open(answers_path) as f:
                answers = json.load(f)
            status, text = answers[min(served[0], len(answers) - 1)]
            served[0] += 1
            data = text.encode()
            self.send_response(status)
            if 300 <= status < 400:
                self.send_header("Location", "https://127.0.0.1/elsewhere")
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
