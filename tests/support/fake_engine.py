#!/usr/bin/env python3
"""A fake translation engine for tests and benchmarks (Python standard library only).

It speaks both engine protocols on one port: POST .../chat/completions (an
OpenAI-compatible chat-completions server) and POST .../translate (a LibreTranslate
server), over HTTP or, given a certificate and key, HTTPS. It binds 127.0.0.1 on a
free port and prints "listening on 127.0.0.1:PORT" once it accepts connections.

Each request is recorded before the reply goes out, as one JSON line in the --record
file: {"method", "path", "headers": [[name, value], ...], "body"}, the body decoded
as UTF-8 with undecodable bytes kept as surrogate escapes.

The answer for a text is looked up in --answers (a JSON object mapping input text to
answer), else is --answer, else "fake: " + the text. Switches make it misbehave:
  --delay S          wait S seconds before replying
  --status N         reply with HTTP status N and a JSON error
  --non-json         reply 200 with an HTML page
  --wrong-shape      reply 200 with JSON that lacks the answer's field
  --reset-mid-body   announce the whole reply, send half, then reset the connection
  --huge-body        reply with a valid answer of more than 1 MiB
  --empty-answer     reply with an empty answer
"""

import argparse
import http.server
import json
import socket
import ssl
import struct
import sys
import threading
import time

HUGE_BYTES = 2 << 20


class Engine:
    def __init__(self, options):
        self.options = options
        self.answers = {}
        if options.answers:
            with open(options.answers, encoding="utf-8") as f:
                self.answers = json.load(f)
        self.record_lock = threading.Lock()

    def answer_for(self, text):
        if text in self.answers:
            return self.answers[text]
        if self.options.answer is not None:
            return self.options.answer
        return "fake: " + text

    def record(self, handler, body):
        if not self.options.record:
            return
        entry = {
            "method": handler.command,
            "path": handler.path,
            "headers": [[name, value] for name, value in handler.headers.items()],
            "body": body.decode("utf-8", "surrogateescape"),
        }
        with self.record_lock, open(self.options.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")


def chat_reply(answer):
    return {
        "id": "chatcmpl-fake",
        "object": "chat.completion",
        "choices": [{"index": 0, "message": {"role": "assistant", "content": answer}, "finish_reason": "stop"}],
    }


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    engine = None  # set by main

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        self.engine.record(self, body)
        chat = self.path.endswith("/chat/completions")
        if not chat and not self.path.endswith("/translate"):
            return self.reply(404, b'{"error":"no such endpoint"}')
        try:
            request = json.loads(body)
            text = request["messages"][-1]["content"] if chat else request["q"]
        except (ValueError, KeyError, IndexError, TypeError):
            return self.reply(400, b'{"error":"bad request"}')

        options = self.engine.options
        if options.delay:
            time.sleep(options.delay)
        if options.status:
            return self.reply(options.status, b'{"error":{"message":"fake failure"}}')
        if options.non_json:
            return self.reply(200, b"<html><body>502 Bad Gateway</body></html>", "text/html")
        answer = self.engine.answer_for(text)
        if options.empty_answer:
            answer = ""
        if options.huge_body:
            answer = "x" * HUGE_BYTES
        if options.wrong_shape:
            reply = {"choices": []} if chat else {"translation": answer}
        else:
            reply = chat_reply(answer) if chat else {"translatedText": answer}
        payload = json.dumps(reply, ensure_ascii=False).encode("utf-8")
        if options.reset_mid_body:
            return self.reset_after_half(payload)
        self.reply(200, payload)

    def do_GET(self):
        self.reply(404, b'{"error":"no such endpoint"}')

    def reply(self, status, payload, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def reset_after_half(self, payload):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload[: len(payload) // 2])
        self.wfile.flush()
        # A zero linger time turns the close into a reset.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True

    def handle(self):
        try:
            super().handle()
        except (OSError, ValueError):
            pass  # the client went away, or the connection was reset on purpose

    def finish(self):
        try:
            super().finish()
        except (OSError, ValueError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 1024
    tls = None

    def finish_request(self, request, client_address):
        if self.tls is not None:
            # The handshake runs on the connection's own thread, not the acceptor's.
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except (OSError, ssl.SSLError):
                return  # e.g. the client refused our certificate
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tls-cert", help="PEM certificate (chain) to serve HTTPS with")
    parser.add_argument("--tls-key", help="PEM private key of --tls-cert")
    parser.add_argument("--record", help="append each request as a JSON line to this file")
    parser.add_argument("--answer", help="the answer to every text")
    parser.add_argument("--answers", help="JSON file mapping input texts to answers")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--non-json", action="store_true")
    parser.add_argument("--wrong-shape", action="store_true")
    parser.add_argument("--reset-mid-body", action="store_true")
    parser.add_argument("--huge-body", action="store_true")
    parser.add_argument("--empty-answer", action="store_true")
    options = parser.parse_args()

    Handler.engine = Engine(options)
    server = Server(("127.0.0.1", 0), Handler)
    if options.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls_cert, options.tls_key)
        server.tls = context
    print(f"listening on 127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
