"""A small HTTP/1.1 server on 127.0.0.1 for the web tests and the read benchmark.

It records every request exactly as it arrived (head bytes and body) and answers
from a table of canned raw replies, keeping connections alive as a browser-like
client expects. Only the loopback address is ever bound."""

import socket
import threading

HEAD_LIMIT = 1 << 16


def reply(body, status="200 OK", headers=()):
    """A raw reply with a Content-Length."""
    lines = [f"HTTP/1.1 {status}", f"Content-Length: {len(body)}", *headers]
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + body


def chunked_reply(chunks):
    head = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    parts = [b"%x\r\n%s\r\n" % (len(c), c) for c in chunks]
    return head + b"".join(parts) + b"0\r\n\r\n"


class LoopbackServer:
    def __init__(self, routes):
        self.routes = routes  # request target -> raw reply bytes
        self.requests = []  # (head bytes, body bytes), in arrival order
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        self._lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def close(self):
        self._listener.close()

    def request_to(self, target):
        """The (head, body) of the last request whose request line names target."""
        with self._lock:
            for head, body in reversed(self.requests):
                if head.split(b" ", 2)[1:2] == [target.encode()]:
                    return head, body
        raise AssertionError(f"no request for {target}")

    def requests_matching(self, start):
        """The heads of all requests whose head begins with start."""
        with self._lock:
            return [head for head, _ in self.requests if head.startswith(start)]

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _serve(self, connection):
        with connection:
            pending = b""
            while True:
                while b"\r\n\r\n" not in pending and len(pending) < HEAD_LIMIT:
                    data = connection.recv(65536)
                    if not data:
                        return
                    pending += data
                head, _, pending = pending.partition(b"\r\n\r\n")
                head += b"\r\n\r\n"
                length = 0
                for line in head.split(b"\r\n")[1:]:
                    name, _, value = line.partition(b":")
                    if name.strip().lower() == b"content-length":
                        length = int(value)
                while len(pending) < length:
                    data = connection.recv(65536)
                    if not data:
                        return
                    pending += data
                body, pending = pending[:length], pending[length:]
                with self._lock:
                    self.requests.append((head, body))
                target = head.split(b" ", 2)[1].decode("latin-1")
                connection.sendall(self.routes.get(target, reply(b"no route", "404 Not Found")))


def closed_port():
    """A loopback port on which nothing listens."""
    with socket.create_server(("127.0.0.1", 0)) as probe:
        return probe.getsockname()[1]
