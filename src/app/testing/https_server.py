#!/usr/bin/python3
"""A local HTTPS server for the update check's tests.

Usage: https_server.py CERT KEY DIR. Listens on 127.0.0.1 on a free port and prints the port on
its first output line. Every request's first line and headers are written to DIR/request; the
answer comes from DIR/response, read at each request: its first line is the status code, or
"hang" to accept the request and never answer, or "endless" for a 200 whose body (spaces, no
declared length) goes on until the client stops reading (at most 256 MiB or 20 seconds); the
rest is the body.
"""
import http.server
import os
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        folder = self.server.folder
        with open(os.path.join(folder, "request"), "w", encoding="utf-8") as out:
            out.write(self.requestline + "\n")
            for name, value in self.headers.items():
                out.write(f"{name}: {value}\n")
        with open(os.path.join(folder, "response"), "rb") as source:
            status, _, body = source.read().partition(b"\n")
        if status == b"hang":
            time.sleep(3600)
            return
        if status == b"endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b" " * 65536
            deadline = time.monotonic() + 20
            try:
                for _ in range(4096):
                    if time.monotonic() > deadline:
                        break
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        self.send_response(int(status))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    cert, key, folder = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.folder = folder
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
