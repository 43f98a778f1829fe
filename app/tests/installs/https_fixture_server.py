#!/usr/bin/env python3
"""A local HTTPS server for the download and Messages API tests, on 127.0.0.1 only.

It makes its own certificate authority and a server certificate for 127.0.0.1 in the state
directory (ca.pem is what the client is told to trust), serves the files of that directory's
`files` folder, and a few routes that misbehave on purpose. It writes its port to `port` once it
listens, and ends by itself after --lifetime seconds.

POST <scenario>/v1/messages answers like the Messages API; each request is written as JSON
(method, path, headers in order, body) to `requests/N.json` for the test to check.
"""
import json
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
    lock = threading.Lock()
    count = 0

    def log_message(self, *args):
        pass

    def send_body(self, body, length=None):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def reply_json(self, status, value, extra_headers=()):
        body = json.dumps(value).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        for name, text in extra_headers:
            self.send_header(name, text)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        record = {"method": "POST", "path": self.path, "headers": list(self.headers.items()),
                  "body": body.decode("utf-8", "replace")}
        folder = os.path.join(os.path.dirname(self.files), "requests")
        os.makedirs(folder, exist_ok=True)
        with Handler.lock:
            Handler.count += 1
            name = os.path.join(folder, "%d.json" % Handler.count)
        with open(name + ".tmp", "w") as f:
            json.dump(record, f)
        os.rename(name + ".tmp", name)
        scenario = self.path[:-len("/v1/messages")] if self.path.endswith("/v1/messages") else None
        if scenario == "/good":
            # The text is whatever the test left in files/reply.txt.
            with open(os.path.join(self.files, "reply.txt"), encoding="utf-8") as f:
                text = f.read()
            self.reply_json(200, {"id": "msg_1", "type": "message", "role": "assistant", "model": "m",
                                  "content": [{"type": "thinking", "thinking": "x"},
                                              {"type": "text", "text": text}],
                                  "stop_reason": "end_turn", "usage": {"input_tokens": 1, "output_tokens": 2}})
        elif scenario == "/api-error":
            self.reply_json(401, {"type": "error", "request_id": "req_1",
                                  "error": {"type": "authentication_error", "message": "invalid x-api-key"}})
        elif scenario == "/rate-limited":
            self.reply_json(429, {"type": "error", "error": {"type": "rate_limit_error",
                                                             "message": "Number of requests has exceeded your rate limit"}},
                            extra_headers=[("retry-after", "30")])
        elif scenario == "/stall":
            time.sleep(30)
        elif scenario == "/malformed":
            body = b'{"content": [{"type": "text", "text": "half'
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif scenario == "/huge":
            count = 10 * 1024 * 1024
            self.send_response(200)
            self.send_header("Content-Length", str(count))
            self.end_headers()
            block = b" " * 65536
            try:
                while count > 0:
                    self.wfile.write(block)
                    count -= len(block)
            except OSError:
                pass
        elif scenario == "/redirect":
            self.send_response(307)
            self.send_header("Location", "https://127.0.0.1:%d/good/v1/messages" % self.server.server_address[1])
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_error(404)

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
