"""The tables that English -> Chinese reads (english_tables.h names them):

lexicon    word -> its readings from WordNet and our list of function words: each
           part of speech with how often SemCor tags it and, for a noun or verb,
           the lexicographer file of its first sense (person, time, motion...)
forms      an irregular form -> its lemmas (went: go, children: child, better: good)
senses     "lemma|tag" -> Chinese, and "lemma|tag|condition" -> Chinese where a
           neighbouring word decides: en-zh/senses.tsv first, then the common
           vocabulary of en-zh/vocabulary.tsv, then the function
           words, then CC-CEDICT's senses read backwards with the part of speech
           of both sides (the English sense's "to", jieba's tag of the Chinese);
           a "lemma|tag" with conditional senses has the flag HAS_CONDITIONS
phrases    idioms, phrasal verbs, time phrases, and CC-CEDICT's nouns of two and
           three words, by the words' lemmas -> "tag<TAB>Chinese"; each beginning
           of a phrase has an empty entry, so that a scan stops where none goes on
interface  the whole text of a software interface's string -> Chinese
measures   a Chinese noun -> the measure word that counts it (CC-CEDICT's CL:)
prepositions  "preposition|class of its noun" -> where the phrase goes and its words
"""

import math
import re
from collections import defaultdict
from pathlib import Path

import senses

# The tags, one letter each (english_words.h reads them): n noun, v verb, a adjective,
# r adverb, then the closed classes of en-zh/function_words.tsv.
OPEN_TAGS = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
# WordNet's synset types in sense keys: noun, verb, adjective, adverb, satellite.
SENSE_KEY_TAGS = "nvara"
# The weight of a function word's readings: above most open-class readings of the
# same word (like: a preposition), below what the tagger's context can give.
CLOSED_WEIGHT = 1000
# The flag of a sense whose word has senses under conditions (english_senses.cpp).
HAS_CONDITIONS = 1
# The least weight of a reading that our sense table writes: a word we translate in
# that part of speech is a common one (crowded: an adjective).
HAND_SENSE_WEIGHT = 30
# A reading's weight when SemCor never tags it: it exists, rarely.
UNSEEN_WEIGHT = 1
# jieba's tags of the Chinese words that may render each English part of speech.
CHINESE_TAGS = {
    "n": ("n", "vn", "s", "t", "f", "g", "j", "nz"),
    "v": ("v", "vn", "vd", "vg", "vi", "vq"),
    "a": ("a", "an", "ad", "b", "z", "ag"),
    "r": ("d", "ad", "df", "dg"),
}
# Interjections that are also words of other classes: welcome (a verb), no, yes.
KEEP_INTERJECTION_READINGS = {"welcome", "no", "yes", "sorry", "ok", "okay"}
SENSE_PENALTY = 2.0
SYNONYM_PENALTY = 0.5
NARROWED_PENALTY = 1.0
# A rendering that jieba does not know at all is a rare word: it comes after any it knows.
UNKNOWN_TO_JIEBA_PENALTY = 3.0
# A Chinese idiom (jieba's i and l) renders a single English word badly.
IDIOM_PENALTY = 4.0
# CC-CEDICT's phrases taken into the phrase table: well attested nouns only ("ice
# cream": 冰淇淋), as the reverse index's phrases are (build_dictionary.LEAST_PHRASE_SCORE).
LEAST_PHRASE_SCORE = 4.0
_VERB_SENSE = re.compile(r"^(?:\([^)]*\)\s*)*(?:(?:lit|fig)\.\s+)?to\s+\w", re.I)
_CLASSIFIERS = re.compile(r"^CL:(.*)$")
_CLASSIFIER = re.compile(r"(?:[^,|\[]+\|)?([^,|\[]+)\[")


def read_tsv(path):
    """The rows of one of our tables: tab-separated fields, # comments and blank lines skipped."""
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            yield line.split("\t")


UNCHANGED_PARTICIPLES = ("put", "cut", "set", "let", "hit", "shut", "cost", "hurt", "quit", "spread", "run",
                         "come", "become", "read", "bet", "burst", "cast", "split", "upset", "broadcast")


def read_wordnet(directory, exceptions):
    """(lemma -> {tag: [weight, lexicographer file]}, form -> [(lemma, tag)]): the
    weights from SemCor's counts (cntlist.rev), the files from the data files, the
    forms from the exception lists (wordnet.WordNet's exceptions)."""
    directory = Path(directory)
    counts = defaultdict(int)
    for line in (directory / "cntlist.rev").read_text(encoding="utf-8").splitlines():
        key, _, count = line.split(" ")
        lemma, rest = key.split("%")
        counts[lemma, SENSE_KEY_TAGS[int(rest[0]) - 1]] += int(count)
    lexicon = defaultdict(dict)
    forms = defaultdict(list)
    for tag, name in OPEN_TAGS.items():
        data = (directory / f"data.{name}").read_bytes()
        for line in (directory / f"index.{name}").read_text(encoding="utf-8").splitlines():
            if line.startswith(" "):
                continue
            fields = line.split()
            lemma = fields[0]
            if "_" in lemma:
                continue
            first_synset = int(fields[-int(fields[2])])
            lexicographer_file = int(data[first_synset:first_synset + 20].split(b" ")[1])
            lexicon[lemma][tag] = [counts.get((lemma, tag), 0) + UNSEEN_WEIGHT, lexicographer_file]
        for form, lemmas in exceptions[tag].items():
            if " " not in form:
                forms[form] += [(lemma, tag) for lemma in lemmas if " " not in lemma]
    # Verbs whose past or participle is spelled as the base, which the exception lists
    # leave out: have put, has run out, had come.
    for verb in UNCHANGED_PARTICIPLES:
        forms[verb].append((verb, "v"))
    return lexicon, forms


def lexicon_table(lexicon, function_words):
    """word -> "tag:weight:file ..." with its most frequent reading first. The function
    words' readings (file 0) come before the open classes', in the list's order."""
    records = {}
    words = set(lexicon) | {word for word, _, _ in function_words}
    closed = defaultdict(list)
    for word, tag, _ in function_words:
        if tag not in closed[word]:
            closed[word].append(tag)
    for word in words:
        tags = closed.get(word, [])
        readings = [f"{tag}:{CLOSED_WEIGHT - i}:0" for i, tag in enumerate(tags)]
        open_readings = sorted(lexicon.get(word, {}).items(), key=lambda item: -item[1][0])
        # be, have and do are auxiliaries, main verbs too where no verb follows; not and
        # never are negations and an interjection (please, hello) is nothing else.
        if "A" in tags or "N" in tags or ("I" in tags and word not in KEEP_INTERJECTION_READINGS):
            dropped = "vnar" if "I" in tags or "N" in tags else "vn"
            open_readings = [(tag, value) for tag, value in open_readings if tag not in dropped]
        readings += [f"{tag}:{weight}:{file}" for tag, (weight, file) in open_readings if tag not in tags]
        records[word] = " ".join(readings)
    return records


def forms_table(forms):
    """An irregular form -> "lemma:tag ..."."""
    return {form: " ".join(f"{lemma}:{tag}" for lemma, tag in dict.fromkeys(pairs)) for form, pairs in forms.items()}


def _english_tag(synonym_is_verb, chinese_tag, key):
    """The parts of speech an English key may have as a rendering of a Chinese word."""
    if synonym_is_verb:
        return ["v"]
    tags = [tag for tag in "nar" if chinese_tag.startswith(CHINESE_TAGS[tag])] if chinese_tag else []
    if not tags and chinese_tag and chinese_tag[0] not in "v":
        tags = ["n"]
    if not chinese_tag:
        tags = ["r"] if key.endswith("ly") else ["n", "a"]
    return tags


def _synonyms_with_verbs(sense):
    """(key, synonym position, narrowed, whether the synonym is a verb's "to ...")."""
    raw = [part.strip() for part in sense.split(";")]
    for key, position, narrowed in senses.english_keys(sense):
        is_verb = position < len(raw) and bool(_VERB_SENSE.match(raw[position]))
        yield key, position, narrowed, is_verb


def reverse_senses(headwords, render, frequencies, tags):
    """("lemma|tag" -> Chinese, "w1 w2" -> Chinese noun): CC-CEDICT's senses read
    backwards, each with the part of speech that both its English and jieba's tag of
    the Chinese word allow, the best-scored word winning as in the plain reverse index."""
    best = {}
    best_phrases = {}
    for word, group in headwords.items():
        chinese_tag = tags.get(word, "")
        if word != group[0]["simplified"] or chinese_tag[:1] in ("u", "y", "e", "o", "x") or not render(word):
            continue
        log_frequency = math.log(frequencies.get(word, 1))
        if word not in frequencies:
            log_frequency -= UNKNOWN_TO_JIEBA_PENALTY
        if chinese_tag[:1] in ("i", "l"):
            log_frequency -= IDIOM_PENALTY
        usable = [sense for entry in group for sense in entry["english"]
                  if senses.rendering(sense) and not senses.is_register_marked(sense)]
        for position, sense in enumerate(usable):
            for key, synonym, narrowed, is_verb in _synonyms_with_verbs(sense):
                if key[0].isupper():
                    continue
                score = log_frequency - SENSE_PENALTY * position - SYNONYM_PENALTY * synonym \
                    - NARROWED_PENALTY * narrowed
                if " " in key:
                    if not is_verb and chinese_tag.startswith("n") and score >= LEAST_PHRASE_SCORE:
                        if key not in best_phrases or score > best_phrases[key][0]:
                            best_phrases[key] = (score, word)
                    continue
                for tag in _english_tag(is_verb, chinese_tag, key):
                    slot = f"{key}|{tag}"
                    if slot not in best or score > best[slot][0]:
                        best[slot] = (score, word)
    return ({key: word for key, (_, word) in best.items()},
            {key: word for key, (_, word) in best_phrases.items()})


def measure_words(headwords):
    """A Chinese word -> the first measure word CC-CEDICT lists for it."""
    found = {}
    for word, group in headwords.items():
        for entry in group:
            for sense in entry["english"]:
                match = _CLASSIFIERS.match(sense)
                if match and word not in found:
                    classifier = _CLASSIFIER.search(match.group(1))
                    if classifier:
                        found[word] = classifier.group(1)
    return found


def _phrase_records(phrases):
    """Each phrase and each of its beginnings (an empty value)."""
    records = dict(phrases)
    for key in phrases:
        for n, c in enumerate(key):
            if c in " -" and n > 0:
                records.setdefault(key[:n], "")
    return records


def _compound_nouns(cedict_phrases, lexicon):
    """CC-CEDICT's phrases whose every word can be a noun: credit card, ice cream; not
    new policy or lowest level, which our grammar writes better word by word."""
    return {key: chinese for key, chinese in cedict_phrases.items()
            if all("n" in lexicon.get(word, {}) for word in key.split(" "))}


# British spellings that WordNet has as lemmas of their own, mostly without senses:
# colour, favourite, organise, analyse, centre, catalogue, licence, travelling.
BRITISH_SPELLINGS = [("our", "or"), ("ise", "ize"), ("isa", "iza"), ("yse", "yze"), ("tre", "ter"),
                     ("ogue", "og"), ("ence", "ense"), ("ll", "l")]


def _british_spellings(sense_table, lexicon, ours):
    """A British spelling takes each sense (part of speech and condition) that the
    American one has: all where our tables give the British one none, else only
    those of our tables that it lacks; and each part of speech of the American one is
    at least as common in the British."""
    by_lemma = defaultdict(list)
    for key in sense_table:
        by_lemma[key.split("|", 1)[0]].append(key)
    for word in lexicon:
        for british, american in BRITISH_SPELLINGS:
            at = word.find(british, 2)
            if at < 0:
                continue
            spelled = word[:at] + american + word[at + len(british):]
            # and is as common in each part of speech: cancelled as canceled
            for tag, (weight, _) in lexicon.get(spelled, {}).items():
                if tag in lexicon[word]:
                    lexicon[word][tag][0] = max(lexicon[word][tag][0], weight)
            for key in by_lemma.get(spelled, ()):
                target = word + key[len(spelled):]
                if target not in ours and (key in ours or target not in sense_table):
                    sense_table[target] = sense_table[key]


def tables(sources, wordnet, source):
    """Our tables by name, each a dict of key -> value, from the shared sources, the
    WordNet directory and our folder of rule data."""
    headwords, render, frequencies, tags = sources.headwords, sources.render, sources.frequencies, sources.tags
    source = Path(source)
    function_words = [(row[0], row[1], row[2] if len(row) > 2 else "") for row in
                      read_tsv(source / "function_words.tsv")]
    lexicon, forms = read_wordnet(wordnet, sources.wordnet.exceptions)
    hand_senses = list(read_tsv(source / "senses.tsv"))
    # Only senses.tsv makes a reading common; vocabulary.tsv also gives rarer readings
    # their Chinese (red as a noun, cost as a verb) and leaves the weights alone.
    for row in hand_senses:
        lemma, tag, condition = row[0], row[1], (row + ["", ""])[3]
        if tag in OPEN_TAGS and not condition and tag in lexicon.get(lemma, {}):
            lexicon[lemma][tag][0] = max(lexicon[lemma][tag][0], HAND_SENSE_WEIGHT)
    # A plural with a sense of its own in senses.tsv (glasses: 眼镜, sales: 销售额) is
    # likelier than the plural of its singular (glass: 玻璃).
    for row in hand_senses:
        lemma, tag, condition = row[0], row[1], (row + ["", ""])[3]
        if tag != "n" or condition or "n" not in lexicon.get(lemma, {}):
            continue
        for singular in (lemma[:-1], lemma[:-2]):
            if lemma.endswith("s") and "n" in lexicon.get(singular, {}):
                lexicon[lemma]["n"][0] = max(lexicon[lemma]["n"][0], lexicon[singular]["n"][0] + 1)
    hand_senses += read_tsv(source / "vocabulary.tsv")
    # A word that WordNet lacks (app, login, smartphone) is the part of speech that
    # our tables translate it as, so that the tagger reads it as one.
    unknown = {row[0] for row in hand_senses if " " not in row[0]} - lexicon.keys() - \
        {word for word, _, _ in function_words}
    for row in hand_senses:
        lemma, tag, condition = row[0], row[1], (row + ["", ""])[3]
        if lemma in unknown and tag in OPEN_TAGS and not condition:
            lexicon[lemma].setdefault(tag, [HAND_SENSE_WEIGHT, 0])
    reverse, cedict_phrases = reverse_senses(headwords, render, frequencies, tags)
    sense_table = dict(reverse)
    for word, tag, chinese in function_words:
        sense_table.setdefault(f"{word}|{tag}", chinese)
    ours = {}
    usual_notes = {}  # "lemma|tag" -> the notes of its usual sense, which conditional senses share
    for row in hand_senses:
        lemma, tag, chinese, condition, notes = (row + ["", ""])[:5]
        if not condition:
            usual_notes.setdefault(f"{lemma}|{tag}", notes)
    for row in hand_senses:
        lemma, tag, chinese, condition, notes = (row + ["", ""])[:5]
        key = "|".join([lemma, tag] + ([condition] if condition else []))
        notes = notes or usual_notes.get(f"{lemma}|{tag}", "")
        ours.setdefault(key, f"{chinese}\t{notes}" if notes else chinese)
    sense_table.update(ours)
    _british_spellings(sense_table, lexicon, ours)
    # A sense that has conditional ones says so in its flags, so that the translator
    # asks for conditions only where there are some.
    conditional = {key.rsplit("|", 1)[0] for key in sense_table if key.count("|") == 2}
    for key in conditional:
        if key in sense_table:
            sense_table[key] = (sense_table[key], HAS_CONDITIONS)
    phrases = {key: f"n\t{chinese}" for key, chinese in _compound_nouns(cedict_phrases, lexicon).items()}
    for phrase, tag, *chinese in read_tsv(source / "phrases.tsv"):
        phrases[phrase] = "\t".join([tag] + chinese)
    measures = measure_words(headwords)
    for noun, measure in read_tsv(source / "measure_words.tsv"):
        measures[noun] = measure
    prepositions = {}
    for row in read_tsv(source / "prepositions.tsv"):
        preposition, noun_class, slot, before, after = (row + ["", ""])[:5]
        prepositions.setdefault(f"{preposition}|{noun_class}", f"{slot}\t{before}\t{after}")
    interface = {}
    for english, chinese in read_tsv(source / "interface.tsv"):
        interface.setdefault(english.lower(), chinese)
    return {
        "lexicon": lexicon_table(lexicon, function_words),
        "forms": forms_table(forms),
        "senses": sense_table,
        "phrases": _phrase_records(phrases),
        "interface": interface,
        "measures": measures,
        "prepositions": prepositions,
    }
