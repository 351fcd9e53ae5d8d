# A static HTTPS server on loopback for the live-update tests, with a few misbehaving paths:
#   /truncated/NAME   announces the whole file, sends half of it, then closes
#   /stall/NAME       announces the whole file, sends half of it, then stays silent
#   /big              a 10 MB body
# Usage: update_server.py ROOT CERT KEY; prints the port it listens on, then serves until killed.
import http.server
import os
import socketserver
import ssl
import sys
import time

root, cert, key = sys.argv[1:4]
BIG = b"{" + b" " * (10 << 20) + b"}"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _head(self, length):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(length))
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/big":
            self._head(len(BIG))
            self.wfile.write(BIG)
            return
        mode = None
        for prefix in ("/truncated/", "/stall/"):
            if path.startswith(prefix):
                mode, path = prefix, "/" + path[len(prefix):]
        file = os.path.join(root, path.lstrip("/"))
        if ".." in path or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        data = open(file, "rb").read()
        self._head(len(data))
        if mode is None:
            self.wfile.write(data)
            return
        self.wfile.write(data[: len(data) // 2])
        self.wfile.flush()
        if mode == "/stall/":
            time.sleep(60)
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    # Clients that give up half-way (size caps, timeouts, a refused certificate) are part of the test.
    def handle_error(self, request, client_address):
        pass


server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
