#!/usr/bin/env python3
"""A local HTTPS server for the download tests, on 127.0.0.1 only.

It makes its own certificate authority and a server certificate for 127.0.0.1 in the state
directory (ca.pem is what the client is told to trust), serves the files of that directory's
`files` folder, and a few routes that misbehave on purpose. It writes its port to `port` once it
listens, and ends by itself after --lifetime seconds.
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time


def make_certificates(state):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, cwd=state,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=nembra test CA")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(state, "ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    files = ""

    def log_message(self, *args):
        pass

    def send_body(self, body, length=None):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        port = self.server.server_address[1]
        if path.startswith("/files/"):
            name = os.path.basename(path[len("/files/"):])
            try:
                with open(os.path.join(self.files, name), "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_body(body)
        elif path.startswith("/status/"):
            self.send_error(int(path[len("/status/"):]))
        elif path == "/announce-over-cap":
            # One byte over 1 GiB announced; only a few bytes follow, then the connection ends.
            self.send_body(b"x" * 16, length=(1 << 30) + 1)
            self.close_connection = True
        elif path.startswith("/unannounced/"):
            # A body with no length, ended by closing the connection.
            count = int(path[len("/unannounced/"):])
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            block = b"y" * 65536
            while count > 0:
                self.wfile.write(block[:min(count, len(block))])
                count -= len(block)
            self.close_connection = True
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"z" * 10)
            self.wfile.flush()
            time.sleep(30)
        elif path.startswith("/redirect-http/"):
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/files/%s" % (port, path[len("/redirect-http/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", "https://127.0.0.1:%d/files/%s" % (port, path[len("/redirect/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_error(404)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("state")
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    make_certificates(args.state)
    Handler.files = os.path.join(args.state, "files")
    os.makedirs(Handler.files, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.state, "server.pem"), os.path.join(args.state, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    with open(os.path.join(args.state, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(args.state, "port.tmp"), os.path.join(args.state, "port"))
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
