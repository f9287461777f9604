"""The translate endpoint: query parameters in, JSON reply out."""

import json

from glossary import detect_language, translate

PATH = "/public/2.0/bmt/translate"
CLIENT_KEY = "Tq7mXw2Rb9LcPz4HnV8kDs3J"
LANGUAGES = ("zh", "en")


def error(code, message):
    return {"error_code": code, "error_msg": message}


def answer(params):
    """The reply to one request, given its parameters as a dict of decoded strings."""
    if params.get("client_id") != CLIENT_KEY:
        return error("52003", "UNAUTHORIZED USER")
    text = params.get("q")
    if text is None:
        return error("54000", "PARAMETER MISSING")
    source = params.get("from", "auto")
    if source == "auto":
        source = detect_language(text)
    target = params.get("to", "auto")
    if target == "auto":
        target = "en" if source == "zh" else "zh"
    if source not in LANGUAGES or target not in LANGUAGES:
        return error("58001", "UNSUPPORTED LANGUAGE")
    # One entry for the whole text, line breaks included: clients take the first "dst" only.
    return {"from": source, "to": target,
            "trans_result": [{"src": text, "dst": translate(text, source, target)}]}


def encode(reply):
    """Compact JSON with every non-ASCII character as \\uXXXX, as clients cut it textually."""
    return json.dumps(reply, ensure_ascii=True, separators=(",", ":")).encode("ascii")
