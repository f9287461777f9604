"""English words that the reverse index cannot find by stripping a regular ending."""

# Words that Chinese does without: articles, and "of" and "to" whose Chinese
# counterparts (的, 给, 到) would mislead more often than help in word-by-word text.
SILENT_WORDS = ["a", "an", "the", "of", "to"]

# Function words whose most frequent dictionary word misleads (are: 公亩, the unit of
# area; in: 中; take: 于): their usual Chinese.
FUNCTION_WORDS = {
    "am": "是", "are": "是", "being": "是", "in": "在", "on": "在", "by": "由", "into": "进入",
    "about": "关于", "than": "比", "as": "作为", "so": "所以", "out": "出", "then": "然后",
    "when": "当", "over": "超过", "after": "之后", "even": "甚至", "first": "第一", "well": "好",
    "back": "回", "look": "看", "take": "拿", "give": "给", "use": "用", "can": "能",
    "could": "能", "will": "会", "would": "会", "should": "应该", "must": "必须", "may": "可以",
    "her": "她的", "his": "他的", "its": "它的", "their": "他们的", "our": "我们的",
    "do": "做", "does": "做", "did": "做",
}

# Pronouns, question words and forms of "be", which the glossary translates: with the
# lists here they make the phrases that go word by word rather than as a dictionary
# phrase ("what is" is not 何为).
CLOSED_CLASS = {"i", "me", "you", "he", "him", "she", "it", "we", "us", "they", "them", "this", "that",
                "what", "who", "where", "how", "why", "is", "was", "were", "be", "been"}

CONTRACTIONS = {
    "i'm": "我是", "you're": "你是", "we're": "我们是", "they're": "他们是",
    "he's": "他是", "she's": "她是", "it's": "它是", "that's": "那是", "there's": "有",
    "what's": "什么是", "let's": "让我们",
    "i'll": "我会", "you'll": "你会", "we'll": "我们会", "they'll": "他们会",
    "i've": "我有", "you've": "你有", "we've": "我们有", "they've": "他们有",
    "i'd": "我会", "you'd": "你会",
    "don't": "不", "doesn't": "不", "didn't": "没有", "can't": "不能", "cannot": "不能",
    "won't": "不会", "wouldn't": "不会", "shouldn't": "不应该", "couldn't": "不能",
    "isn't": "不是", "aren't": "不是", "wasn't": "不是", "weren't": "不是",
    "haven't": "没有", "hasn't": "没有", "hadn't": "没有",
}

# Irregular form -> base form; the form takes the base form's rendering.
IRREGULAR_FORMS = {
    "was": "is", "were": "is", "been": "is", "be": "is", "has": "have", "had": "have",
    "done": "do",
    "went": "go", "gone": "go", "ate": "eat", "eaten": "eat", "saw": "see", "seen": "see",
    "made": "make", "took": "take", "taken": "take", "came": "come", "got": "get",
    "gave": "give", "given": "give", "knew": "know", "known": "know", "thought": "think",
    "told": "tell", "said": "say", "found": "find", "bought": "buy", "brought": "bring",
    "left": "leave", "felt": "feel", "kept": "keep", "met": "meet", "paid": "pay",
    "ran": "run", "sat": "sit", "slept": "sleep", "spoke": "speak", "spoken": "speak",
    "stood": "stand", "taught": "teach", "wrote": "write", "written": "write",
    "began": "begin", "begun": "begin", "won": "win", "lost": "lose", "heard": "hear",
    "held": "hold", "sent": "send", "spent": "spend", "built": "build", "drank": "drink",
    "drove": "drive", "driven": "drive", "flew": "fly", "flown": "fly", "grew": "grow",
    "sold": "sell", "understood": "understand", "became": "become", "fell": "fall",
    "chose": "choose", "broke": "break", "broken": "break", "forgot": "forget",
    "wore": "wear", "swam": "swim", "sang": "sing", "threw": "throw", "woke": "wake",
    "rode": "ride", "caught": "catch", "fought": "fight", "led": "lead", "meant": "mean",
    "children": "child", "men": "man", "women": "woman", "feet": "foot", "teeth": "tooth",
    "mice": "mouse", "better": "good", "best": "good", "worse": "bad", "worst": "bad",
}
