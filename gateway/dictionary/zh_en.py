"""The Chinese-to-English direction's tables: "zh", the segmenter's words with their
English, flags, costs and jieba's parts of speech (less those of zh-en/not-words.tsv,
with the set phrases of zh-en/phrases.tsv), and the tables of the rules in chinese_to_english and its stages, from the data in
zh-en/ and WordNet:

  zh-en.sense  Chinese word -> its senses in order, the first whose condition holds to be
               taken, each four bytes giving the UTF-8 lengths of its part, condition
               ("when"), English and features (each below 128), then those four texts;
               the tag is the part of the first sense without a condition
               (function-words.tsv, senses.tsv)
  zh-en.verb   English verb -> "past<TAB>past participle<TAB>-ing form" where any of them
               is irregular or doubles a consonant (WordNet's verb.exc, verb-forms.tsv)
  zh-en.noun   English noun -> its plural where irregular (WordNet's noun.exc,
               plurals.tsv); flag MASS for a noun with no plural (mass-nouns.tsv)
  zh-en.adj    English adjective -> "comparative<TAB>superlative" where irregular or
               doubling (WordNet's adj.exc)
  zh-en.name   a character -> its pinyin (tag "s" for a common surname, surnames.tsv),
               a title after a surname -> its English (tag "t", titles.tsv)
"""

import math
import re
from pathlib import Path

import data_file
import senses

DATA = Path(__file__).with_name("zh-en")
NUMERALS = set("〇零一二两三四五六七八九十百千万亿")
DEMONSTRATIVES = {"这", "那", "哪", "每", "几", "多"}
# Classifiers that say nothing in English after a number or demonstrative (三个人: three
# people). Containers and units (杯, 米, 岁) are not among them: "one cup coffee" says more.
MEASURE_WORDS = set("个位名本件只张条块把辆棵座台首部匹头间家所封枚颗根支篇起")
# A glossary phrase's bonus for each character it covers: a line's segmentation covers
# as much of it with glossary phrases as it can, whatever the word frequencies say.
GLOSSARY_BONUS = 100.0
MASS = 1  # zh-en.noun: a noun without a plural
SENSE_FIELD_LIMIT = 128  # bytes: a sense field's length is one byte of UTF-8
# A condition: space-separated clauses, each before:/after: with |-separated words,
# /tags, $ (the clause's end) or ^ (its start), or start or end; ! negates a clause.
_CONDITION = re.compile(r"!?(?:(?:before|after):[^\s|]+(?:\|[^\s|]+)*|start|end)")


def tables(sources):
    """Table name -> records."""
    not_words = {word for word, in read_rows(DATA / "not-words.tsv", 1)}
    phrases = read_rows(DATA / "phrases.tsv", 3)
    compounds = {chinese for chinese, part, *_ in read_rows(DATA / "senses.tsv", 2, 5)
                 if len(chinese) >= 3 and part[:1] in ("n", "v")}
    compounds |= {chinese for chinese, *_ in read_rows(DATA / "function-words.tsv", 2, 5) if len(chinese) >= 3}
    return {
        "zh": chinese_table(sources, not_words, phrases, compounds),
        "zh-en.sense": sense_table([DATA / "function-words.tsv", DATA / "senses.tsv"]),
        "zh-en.verb": verb_table(sources.wordnet, read_rows(DATA / "verb-forms.tsv", 3, 4)),
        "zh-en.noun": noun_table(sources.wordnet, read_rows(DATA / "plurals.tsv", 2), read_rows(DATA / "mass-nouns.tsv", 1)),
        "zh-en.adj": adjective_table(sources.wordnet),
        "zh-en.name": name_table(sources.headwords, read_rows(DATA / "surnames.tsv", 1),
                                 read_rows(DATA / "titles.tsv", 2)),
    }


def read_rows(path, least, most=None):
    """The rows of a tab-separated file of ours, fields stripped, comments and blank
    lines skipped; a row with fewer than `least` or more than `most` fields stops the build."""
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = [field.strip() for field in line.split("\t")]
        if not least <= len(fields) <= (most or least) or not fields[0]:
            raise SystemExit(f"{path}:{number}: expected {least} to {most or least} tab-separated fields")
        rows.append(fields + [""] * ((most or least) - len(fields)))
    return rows


def sense_table(paths):
    """Each word's senses in the order of the files and their lines."""
    alternatives = {}
    for path in paths:
        for chinese, part, english, features, condition in read_rows(path, 2, 5):
            for clause in condition.split():
                if not _CONDITION.fullmatch(clause):
                    raise SystemExit(f"{path}: {chinese}: cannot read the condition {clause!r}")
            too_long = any(len(field.encode("utf-8")) >= SENSE_FIELD_LIMIT for field in (condition, english, features))
            if len(part) > 4 or too_long:
                raise SystemExit(f"{path}: {chinese}: a part of more than four letters, "
                                 f"or a field of {SENSE_FIELD_LIMIT} bytes or more")
            alternatives.setdefault(chinese, []).append((part, condition, english, features))
    records = []
    for chinese, senses_of_word in alternatives.items():
        unreachable = [sense for earlier, sense in zip(senses_of_word, senses_of_word[1:]) if not earlier[1]]
        if unreachable:
            raise SystemExit(f"{chinese}: a sense after one without a condition is never taken: {unreachable[0]}")
        unconditional = [part for part, condition, *_ in senses_of_word if not condition]
        tag = unconditional[0] if unconditional else senses_of_word[0][0]
        value = "".join(_sense_record(*sense) for sense in senses_of_word)
        records.append(data_file.Record(chinese, value, 0, 0.0, tag))
    return records


def _sense_record(part, condition, english, features):
    """A sense as zh_senses.cpp reads it: the four fields' byte lengths, one character
    each (below 128, so one byte of UTF-8), then the fields."""
    fields = (part, condition, english, features)
    return "".join(chr(len(field.encode("utf-8"))) for field in fields) + "".join(fields)


def verb_table(wordnet, overrides):
    """Irregular and doubling forms: a form ending in -ing is the -ing form; of two past
    forms the participle is the one with u where the other has a (begun), else the one
    ending in n (gone, taken), else the second (got, gotten)."""
    forms = {}
    for form, bases in wordnet.exceptions["v"].items():
        for base in bases:
            if " " not in base and form != base:
                forms.setdefault(base, []).append(form)
    records = {}
    for base, found in forms.items():
        ing = next((form for form in found if form.endswith("ing")), "")
        past = [form for form in found if not form.endswith("ing")][:2]
        if len(past) == 2:
            first, second = past
            if _vowel_swap(second, first) or (_participle_like(second) and not _participle_like(first)):
                past = [first, second]
            elif _vowel_swap(first, second) or _participle_like(first):
                past = [second, first]
        elif len(past) == 1 and re.search(r"[^e]n$", past[0]) and past[0].startswith(base[:2]) and \
                len(past[0]) > len(base):
            past = ["", past[0]]  # only a participle (shown, proven): the past is regular
        else:
            past = past * 2 if past else ["", ""]
        records[base] = [past[0], past[1], ing]
    for base, past, participle, ing in overrides:
        records[base] = [past, participle, ing or records.get(base, ["", "", ""])[2]]
    return [data_file.Record(base, "\t".join(fields)) for base, fields in sorted(records.items())]


def _participle_like(form):
    return form.endswith("n") or form.endswith("ne")


def _vowel_swap(participle, past):
    """Whether two forms differ only in a u where the other has an a: sung, sang."""
    return len(participle) == len(past) and \
        [(a, b) for a, b in zip(participle, past) if a != b] == [("u", "a")]


def noun_table(wordnet, plurals, mass_nouns):
    records = {}
    for form, bases in wordnet.exceptions["n"].items():
        for base in bases:
            if form != base and " " not in base:
                records.setdefault(base, (form, 0))
    records.update((singular, (plural, 0)) for singular, plural in plurals)
    records.update((noun, ("", MASS)) for noun, in mass_nouns)
    return [data_file.Record(noun, plural, flags) for noun, (plural, flags) in sorted(records.items())]


def adjective_table(wordnet):
    """From the adjectives' and adverbs' exception lists: a form ending in -st is the
    superlative (best, worst), any other the comparative (better, worse)."""
    records = {}
    for form, bases in list(wordnet.exceptions["a"].items()) + list(wordnet.exceptions["r"].items()):
        for base in bases:
            if form != base and " " not in form:
                fields = records.setdefault(base, ["", ""])
                index = 1 if form.endswith("st") else 0
                fields[index] = fields[index] or form
    return [data_file.Record(base, "\t".join(fields)) for base, fields in sorted(records.items())]


def name_table(headwords, surnames, titles):
    """Each character's pinyin for spelling a name: a surname's reading where it has one
    (surname Shan, 单), else the first reading in lower case; and the titles."""
    surnames = {surname for surname, in surnames}
    records = {}
    for word, group in headwords.items():
        if len(word) != 1:
            continue
        surname_readings = [entry["pinyin"] for entry in group
                            if any(sense.lower().startswith("surname") for sense in entry["english"])]
        readings = [entry["pinyin"] for entry in group if entry["pinyin"][:1].islower()]
        reading = surname_readings[0] if word in surnames and surname_readings else (readings or [group[0]["pinyin"]])[0]
        spelled = senses.pinyin_spelling(reading.lower())
        if spelled:
            records[word] = data_file.Record(word, spelled, 0, 0.0, "s" if word in surnames else "")
    for title, english in titles:
        records[title] = data_file.Record(title, english, 0, 0.0, "t")
    return sorted(records.values())


def chinese_table(sources, not_words, phrases, compounds):
    """The segmenter's words with their English, flags, costs and jieba's parts of
    speech (a traditional form takes its simplified form's), and the beginnings of
    longer words; without the words of not_words; with our set phrases (Chinese, part,
    English), which like the glossary's cover as much of a line as they can, and so the
    function words and the nouns and verbs of three characters or more that the sense
    table has (什么时候, 技术支持) where jieba's dictionary lacks them."""
    frequencies, tags, render = sources.frequencies, sources.tags, sources.render
    glossary = sources.glossary[0]

    def cost(word, simplified):
        return math.log(frequencies.get(word) or frequencies.get(simplified) or 1) - sources.log_total

    def tag(word, simplified):
        return tags.get(word) or tags.get(simplified) or ""

    words = {}  # word -> (rendering, flags, cost, tag)

    def flags_of(word):
        return words[word][1] if word in words else 0

    for word, group in sources.headwords.items():
        text = "" if tags.get(word, " ")[0] in "uy" else render(word)  # jieba's particles
        if text is None:
            continue
        flags = data_file.WORD
        if word in MEASURE_WORDS:
            flags |= data_file.MEASURE_WORD
        if set(word) <= NUMERALS or word in DEMONSTRATIVES:
            flags |= data_file.COUNTING
        simplified = group[0]["simplified"]
        if text.startswith(("a ", "an ")) and tag(word, simplified)[:1] in ("n", ""):
            text = text.split(" ", 1)[1]  # 嫌疑人 "a suspect": the rules give the article
        words[word] = (text, flags, cost(word, simplified), tag(word, simplified))
    # Numbers and demonstratives with their measure word (三个, 这本), which jieba has
    # and the dictionary lacks, segment as one word that says the number.
    for word in tags:
        number, measure = word[:-1], word[-1:]
        if word not in words and flags_of(number) & data_file.COUNTING and flags_of(measure) & data_file.MEASURE_WORD:
            words[word] = (words[number][0], data_file.WORD, cost(word, word), tag(word, word))
    for word, english in glossary.items():
        if senses.is_ideographic(word):
            # A phrase covers what it can; a word of two characters only has its English
            # (世界 must not take 世界杯 apart).
            value = GLOSSARY_BONUS * len(word) if len(word) > 2 else cost(word, word)
            words[word] = (english, flags_of(word) or data_file.WORD, value, tag(word, word))
    for word, part, english in phrases:
        words[word] = (english, data_file.WORD, GLOSSARY_BONUS * len(word), part)
    for word in compounds:
        if word not in words:
            words[word] = ("", data_file.WORD, GLOSSARY_BONUS * len(word), "")
        elif word not in frequencies:  # a headword of CC-CEDICT that jieba lacks: 什么时候
            words[word] = words[word][:2] + (GLOSSARY_BONUS * len(word),) + words[word][3:]
    for word in not_words:
        words.pop(word, None)
    prefixes = {word[:n] for word in words for n in range(1, len(word))} - words.keys()
    records = [data_file.Record(word, *fields) for word, fields in sorted(words.items())]
    records += [data_file.Record(prefix, "") for prefix in sorted(prefixes)]
    return records
