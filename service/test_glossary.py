import unittest

from glossary import detect_language, translate


class DetectLanguageTest(unittest.TestCase):
    def test_an_ideograph_makes_a_text_chinese(self):
        for text, expected in [("hello", "en"), ("", "en"), ("123 !?", "en"), ("abc中", "zh"),
                               ("こんにちは", "en"), ("，。", "en"), ("㐀", "zh")]:
            with self.subTest(text=text):
                self.assertEqual(detect_language(text), expected)


class TranslateTest(unittest.TestCase):
    def check(self, cases, source, target):
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(translate(text, source, target), expected)

    def test_chinese_to_english_takes_the_longest_entry(self):
        self.check([
            ("你好", "Hello"),
            ("世界", "world"),
            ("你好世界", "Hello world"),
            ("谢谢", "Thank you"),
            ("你好吗", "How are you"),
            ("我的朋友", "my friend"),
            ("十", "ten"),
            ("你好，世界！", "Hello, world!"),
            ("你好 世界", "Hello world"),
            ("", ""),
        ], "zh", "en")

    def test_chinese_unknown_runs_pass_through(self):
        self.check([
            ("你好李明", "Hello 李明"),
            ("李明", "李明"),
            ("我有3个苹果", "I have 3个 apple"),
            ("abc", "abc"),
        ], "zh", "en")

    def test_english_to_chinese_prefers_phrases_and_ignores_case(self):
        self.check([
            ("hello", "你好"),
            ("HELLO World", "你好世界"),
            ("Thank you", "谢谢"),
            ("I love you", "我爱你"),
            ("You're welcome", "不客气"),
            ("Hello, world!", "你好，世界！"),
            ("one two three", "一二三"),
        ], "en", "zh")

    def test_english_unknown_words_pass_through_with_their_spaces(self):
        self.check([
            ("hello Bob Smith", "你好Bob Smith"),
            ("I have 3 apples", "我有3 apples"),
            ("  hi  there ", "  hi  there "),
            ("3.5", "3.5"),
        ], "en", "zh")

    def test_line_breaks_are_kept_as_they_are(self):
        self.assertEqual(translate("你好\r\n世界\n\r谢谢", "zh", "en"), "Hello\r\nworld\n\rThank you")
        self.assertEqual(translate("hello\r\n\r\nworld\n", "en", "zh"), "你好\r\n\r\n世界\n")

    def test_same_language_returns_the_text(self):
        self.assertEqual(translate("hello 你好", "en", "en"), "hello 你好")


if __name__ == "__main__":
    unittest.main()
