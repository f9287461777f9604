"""Offline word-for-word translation between Chinese and English with a small glossary.

Good enough to give a client real, recognisable translations: Chinese is segmented
greedily (longest glossary entry first), English is looked up word by word with
multi-word phrases preferred, and whatever the glossary lacks passes through as is.
"""

import re
from pathlib import Path

GLOSSARY_FILE = Path(__file__).parent.parent / "gateway" / "dictionary" / "glossary.tsv"

# Ideographs of the CJK blocks; kana, hangul and fullwidth forms are not enough to call a text Chinese.
_IDEOGRAPH = re.compile("[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]")
_LINE_BREAK = re.compile(r"(\r\n|\r|\n)")
_ENGLISH_TOKEN = re.compile(r"[A-Za-z]+(?:'[A-Za-z]+)*|\d+(?:\.\d+)?|[ \t]+|.", re.S)
_WORD = re.compile(r"[A-Za-z]")
_SPACES = re.compile(r"[ \t]+")

_PUNCTUATION_TO_EN = {"，": ",", "、": ",", "。": ".", "！": "!", "？": "?", "：": ":", "；": ";",
                      ",": ",", ".": ".", "!": "!", "?": "?", ":": ":", ";": ";"}
_PUNCTUATION_TO_ZH = {",": "，", ".": "。", "!": "！", "?": "？", ":": "：", ";": "；"}


def load_glossary(path=GLOSSARY_FILE):
    """Returns (zh→en, lower-case en→zh) dictionaries from a tab-separated file."""
    zh_to_en, en_to_zh = {}, {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        zh, en = line.split("\t")
        zh_to_en.setdefault(zh, en)
        en_to_zh.setdefault(en.lower(), zh)
    return zh_to_en, en_to_zh


ZH_TO_EN, EN_TO_ZH = load_glossary()
_LONGEST_ZH = max(map(len, ZH_TO_EN))
_LONGEST_EN = max(len(key.split()) for key in EN_TO_ZH)


def detect_language(text):
    """'zh' when the text holds a Chinese ideograph, else 'en'."""
    return "zh" if _IDEOGRAPH.search(text) else "en"


def translate(text, source, target):
    """Translates line by line between 'zh' and 'en', keeping the line breaks as they are."""
    if source == target:
        return text
    translate_line = _zh_to_en if source == "zh" else _en_to_zh
    parts = _LINE_BREAK.split(text)
    # Odd positions hold the line breaks themselves.
    return "".join(part if i % 2 else translate_line(part) for i, part in enumerate(parts))


def _zh_to_en(line):
    tokens = []  # (is_punctuation, text)
    unknown = []  # characters of a run the glossary does not know
    i = 0
    while i < len(line):
        match = _longest_zh_match(line, i)
        char = line[i]
        if not match and char not in _PUNCTUATION_TO_EN and not char.isspace():
            unknown.append(char)
            i += 1
            continue
        if unknown:
            tokens.append((False, "".join(unknown)))
            unknown = []
        if match:
            tokens.append((False, ZH_TO_EN[match]))
            i += len(match)
            continue
        if char in _PUNCTUATION_TO_EN:
            tokens.append((True, _PUNCTUATION_TO_EN[char]))
        i += 1
    if unknown:
        tokens.append((False, "".join(unknown)))
    # Words are separated by single spaces; punctuation sticks to the word before it.
    out = []
    for is_punctuation, token in tokens:
        if out and not is_punctuation:
            out.append(" ")
        out.append(token)
    return "".join(out)


def _longest_zh_match(line, start):
    for length in range(min(_LONGEST_ZH, len(line) - start), 0, -1):
        candidate = line[start:start + length]
        if candidate in ZH_TO_EN:
            return candidate
    return None


def _en_to_zh(line):
    tokens = _ENGLISH_TOKEN.findall(line)
    out = []  # (translated, text)
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if _WORD.match(token):
            phrase, end = _longest_en_match(tokens, i)
            if phrase:
                out.append((True, EN_TO_ZH[phrase]))
                i = end
                continue
        out.append((token in _PUNCTUATION_TO_ZH, _PUNCTUATION_TO_ZH.get(token, token)))
        i += 1
    # Chinese needs no spaces: drop those that touch a translated piece.
    kept = []
    for k, (_, text) in enumerate(out):
        if _SPACES.fullmatch(text):
            if any(translated for translated, _ in out[max(k - 1, 0):k] + out[k + 1:k + 2]):
                continue
        kept.append(text)
    return "".join(kept)


def _longest_en_match(tokens, start):
    """The longest glossary phrase of words starting at tokens[start], and the index after it."""
    words, ends = [], []
    i = start
    while i < len(tokens) and len(words) < _LONGEST_EN and _WORD.match(tokens[i]):
        words.append(tokens[i].lower())
        ends.append(i + 1)
        if i + 2 < len(tokens) and tokens[i + 1] == " ":
            i += 2
        else:
            break
    for n in range(len(words), 0, -1):
        phrase = " ".join(words[:n])
        if phrase in EN_TO_ZH:
            return phrase, ends[n - 1]
    return None, start
