"""VisitWebPage against a real HTTP server on 127.0.0.1.

Usage: http_test.py COMMAND...   where COMMAND runs web_probe.exe (under Wine:
wine-run PREFIX web_probe.exe). Runs every case in one probe process, then checks
what the server received and what the routine returned."""

import os
import subprocess
import sys
import tempfile
import unittest

from support.loopback_http import LoopbackServer, chunked_reply, closed_port, reply
from support.wine import windows_path

PROBE = sys.argv[1:]
ACCEPT = (b"image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
          b"application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*")
AGENT = b"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"
TRANSLATE = "/public/2.0/bmt/translate?client_id=k&q=%E4%BD%A0%E5%A5%BD&from=auto&to=auto"
BIG = 5 << 20
CHUNKS = [b"a", b"b" * 700, b"c" * 3000, b"d" * 512]


def pattern(n):
    """n bytes without a zero byte."""
    return bytes(i % 251 + 1 for i in range(n))


def field(value):
    return "-" if value is None else "=" + value.hex()


def header_lines(head):
    """The header lines of a request head, as (name, value) pairs in order."""
    lines = head.split(b"\r\n")[1:]
    return [tuple(part.strip() for part in line.split(b":", 1)) for line in lines if line]


class VisitWebPageOverHttp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        routes = {
            TRANSLATE: reply(b'{"dst":"ok"}'),
            "/post": reply(b"posted"),
            "/post-empty": reply(b"posted"),
            "/put": reply(b"got"),
            "/run-in": reply(b"ran"),
            "/zero": reply(b"abc\0def"),
            "/chunked": chunked_reply(CHUNKS),
            "/raw-fit": reply(b"ok", headers=["X-Probe: fits"]),
            "/raw-big": reply(b"ok", headers=["X-Pad: " + "p" * 1100]),
            "/missing": reply(b"not here", "404 Not Found"),
            "/outer": reply(b"o" * 4096),
            "/inner": reply(b"inner reply"),
            "/wrapped": reply(b"reached"),
            # Through a proxy the target is the absolute URL; Wine spells out the port.
            "http://fanyi.test/proxied?x=1": reply(b"via proxy"),
            "http://fanyi.test:80/proxied?x=1": reply(b"via proxy"),
        }
        for n in (0, 511, 512, 513, BIG):
            routes[f"/bytes/{n}"] = reply(pattern(n))
        cls.server = LoopbackServer(routes)
        base = f"http://127.0.0.1:{cls.server.port}"
        cls.base = base
        # name, url, method, proxy, extraHeaders, postData, raw
        plan = [
            ("translate", base + TRANSLATE, None, None, None, None, None),
            ("translate-again", base + TRANSLATE, None, None, None, None, None),
            ("post", base + "/post", b"Post", None, b"", b"a=1&b=\xd6\xd0", None),
            ("post-empty", base + "/post-empty", b"POST", None, None, b"", None),
            ("put", base + "/put", b"put", None, None, b"a=1", None),
            ("run-in", base + "/run-in", None, None, b"X-A: 1", None, None),
            ("zero", base + "/zero", None, None, None, None, None),
            ("chunked", base + "/chunked", None, None, None, None, None),
            ("raw-fit", base + "/raw-fit", None, None, None, None, b""),
            ("raw-big", base + "/raw-big", None, None, None, None, b""),
            ("missing", base + "/missing", None, None, None, None, None),
            ("proxy", "http://fanyi.test/proxied?x=1", None, f"127.0.0.1:{cls.server.port}".encode(), None, None,
             None),
            ("refused", f"http://127.0.0.1:{closed_port()}/x", b"Post", None, b"", None, None),
            # The server's port plus 2^32: its low 32 bits name the server.
            ("wrapped-port", f"http://127.0.0.1:{cls.server.port + (1 << 32)}/wrapped", None, None, None, None, None),
        ] + [(f"bytes-{n}", f"{base}/bytes/{n}", None, None, None, None, None) for n in (0, 511, 512, 513, BIG)]
        cls.out = tempfile.mkdtemp(prefix="web-http-")
        plan_path = os.path.join(cls.out, "plan.txt")
        with open(plan_path, "w") as f:
            for name, url, *rest in plan:
                f.write("\t".join([name, field(url.encode()), *map(field, rest)]) + "\n")
        with open(os.path.join(cls.out, "probe.log"), "wb") as log:
            # A file, not a pipe: a Wine server started on the way would hold a pipe open.
            status = subprocess.run(PROBE + ["visit", windows_path(plan_path), windows_path(cls.out)],
                                    stdout=log, stderr=subprocess.STDOUT, timeout=300).returncode
            if status == 0:
                status = subprocess.run(PROBE + ["nested", base + "/outer", base + "/inner", windows_path(cls.out)],
                                        stdout=log, stderr=subprocess.STDOUT, timeout=300).returncode
        if status != 0:
            raise AssertionError(f"web_probe exited with {status}; see {cls.out}/probe.log")

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def result(self, name, kind="body"):
        with open(os.path.join(self.out, f"{name}.{kind}"), "rb") as f:
            return f.read()

    def test_translate_command_get(self):
        head, body = self.server.request_to(TRANSLATE)
        # Wine's library adds Host and User-Agent ahead of the routine's lines, and nothing else.
        self.assertEqual(head.decode("latin-1"), (
            f"GET {TRANSLATE} HTTP/1.1\r\n"
            f"Host: 127.0.0.1:{self.server.port}\r\n"
            f"User-Agent: {AGENT.decode()}\r\n"
            f"Accept: {ACCEPT.decode()}\r\n"
            f"Referer: {self.base}{TRANSLATE}\r\n"
            "Accept-Language: zh-cn\r\n\r\n"))
        self.assertEqual(body, b"")
        self.assertEqual(self.result("translate"), b'{"dst":"ok"}')

    def test_every_request_reaches_the_server(self):
        self.assertEqual(len(self.server.requests_matching(f"GET {TRANSLATE} ".encode())), 2)
        self.assertEqual(self.result("translate-again"), b'{"dst":"ok"}')

    def test_nested_request_runs_to_its_end_inside_the_outer_one(self):
        self.assertEqual(self.result("events", "txt"), b"inner inner reply\nouter " + b"o" * 4096 + b"\nquit 3\n")

    def test_post_sends_form_lines_and_body(self):
        head, body = self.server.request_to("/post")
        self.assertTrue(head.startswith(b"Post /post HTTP/1.1\r\n"), head)
        headers = header_lines(head)
        self.assertIn((b"Content-Type", b"application/x-www-form-urlencoded"), headers)
        self.assertIn((b"Content-Length", b"8"), headers)
        self.assertEqual(body, b"a=1&b=\xd6\xd0")
        self.assertEqual(self.result("post", "method"), b"Post")
        sent = self.result("post", "headers")
        self.assertTrue(sent.endswith(b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 8\r\n"))
        self.assertEqual(self.result("post"), b"posted")

    def test_post_without_data_has_no_form_lines(self):
        head, body = self.server.request_to("/post-empty")
        self.assertTrue(head.startswith(b"POST /post-empty HTTP/1.1\r\n"), head)
        self.assertNotIn(b"content-type", [n.lower() for n, _ in header_lines(head)])
        self.assertEqual(body, b"")

    def test_other_methods_are_sent_as_get_without_body(self):
        head, body = self.server.request_to("/put")
        self.assertTrue(head.startswith(b"GET /put HTTP/1.1\r\n"), head)
        self.assertEqual(body, b"")
        self.assertEqual(self.result("put", "method"), b"GET")

    def test_caller_line_without_line_end_runs_into_accept(self):
        head, _ = self.server.request_to("/run-in")
        sys.stderr.write("run-in request as received:\n" + head.decode("latin-1"))
        self.assertIn(b"\r\nX-A: 1Accept: " + ACCEPT + b"\r\n", head)
        self.assertTrue(self.result("run-in", "headers").startswith(b"X-A: 1Accept: image/gif"))

    def test_bodies_of_every_size_arrive_whole(self):
        for n in (0, 511, 512, 513, BIG):
            with self.subTest(size=n):
                self.assertEqual(self.result(f"bytes-{n}"), pattern(n))

    def test_body_ends_at_its_first_zero_byte(self):
        self.assertEqual(self.result("zero"), b"abc")

    def test_chunked_reply_is_joined(self):
        self.assertEqual(self.result("chunked"), b"".join(CHUNKS))

    def test_error_status_body_is_returned(self):
        self.assertEqual(self.result("missing"), b"not here")

    def test_proxy_receives_the_absolute_url(self):
        self.assertEqual(self.result("proxy"), b"via proxy")
        head = self.server.requests_matching(b"GET http://fanyi.test")[0]
        self.assertRegex(head, rb"^GET http://fanyi\.test(:80)?/proxied\?x=1 HTTP/1\.1\r\n")
        self.assertIn((b"Referer", b"http://fanyi.test/proxied?x=1"), header_lines(head))

    def test_refused_connection_gives_empty_text(self):
        self.assertEqual(self.result("refused"), b"")
        self.assertEqual(self.result("refused", "method"), b"Post")

    def test_a_port_beyond_32_bits_reaches_no_server(self):
        self.assertEqual(self.result("wrapped-port"), b"")
        self.assertEqual(self.server.requests_matching(b"GET /wrapped "), [])

    def test_raw_headers_that_fit(self):
        raw = self.result("raw-fit", "raw")
        sys.stderr.write("raw headers: %r\n" % raw)
        self.assertTrue(raw.startswith(b"HTTP/1.1 200 OK\r\n"), raw)
        self.assertIn(b"\r\nX-Probe: fits\r\n", raw)
        self.assertTrue(raw.endswith(b"\r\n"), raw)

    def test_raw_headers_that_do_not_fit_are_1024_spaces(self):
        self.assertEqual(self.result("raw-big", "raw"), b" " * 1024)
        self.assertEqual(self.result("raw-big"), b"ok")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
