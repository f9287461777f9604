#include "engines/translation_cache.h"

#include <gtest/gtest.h>

namespace {

std::string Text(char c, size_t n) { return std::string(n, c); }

TEST(TranslationCache, FindsWhatWasInsertedAndReplaces) {
  TranslationCache cache(1 << 20);
  EXPECT_FALSE(cache.Find("a").has_value());
  cache.Insert("a", "alpha");
  cache.Insert(Text('k', 100), Text('v', 1000));
  EXPECT_EQ(cache.Find("a"), "alpha");
  EXPECT_EQ(cache.Find(Text('k', 100)), Text('v', 1000));
  cache.Insert("a", Text('A', 500));
  EXPECT_EQ(cache.Find("a"), Text('A', 500));
  EXPECT_EQ(cache.entries(), 2u);
  EXPECT_EQ(cache.bytes(), TranslationCache::EntryCost("a", Text('A', 500)) +
                               TranslationCache::EntryCost(Text('k', 100), Text('v', 1000)));
}

TEST(TranslationCache, CountsHeapBytesOfLongStringsAndNodesOfAll) {
  const size_t small = TranslationCache::EntryCost("k", "v");
  EXPECT_GT(small, 2 * sizeof(std::string));  // node overhead even for short strings
  const size_t large = TranslationCache::EntryCost(Text('k', 1000), Text('v', 5000));
  EXPECT_GE(large - small, 6000u);
}

TEST(TranslationCache, EvictsTheLeastRecentlyUsedToStayWithinBytes) {
  const std::string value = Text('v', 1000);
  const size_t cost = TranslationCache::EntryCost("key0", value);
  TranslationCache cache(3 * cost);
  cache.Insert("key0", value);
  cache.Insert("key1", value);
  cache.Insert("key2", value);
  EXPECT_TRUE(cache.Find("key0").has_value());  // key1 is now the oldest
  cache.Insert("key3", value);
  EXPECT_EQ(cache.entries(), 3u);
  EXPECT_FALSE(cache.Find("key1").has_value());
  for (const char* key : {"key0", "key2", "key3"}) EXPECT_TRUE(cache.Find(key).has_value()) << key;
  EXPECT_LE(cache.bytes(), 3 * cost);

  // A large entry pushes out as many as it needs.
  cache.Insert("big", Text('b', 1800));
  EXPECT_LE(cache.bytes(), 3 * cost);
  EXPECT_TRUE(cache.Find("big").has_value());
  EXPECT_EQ(cache.entries(), 2u);
}

TEST(TranslationCache, AnEntryLargerThanTheWholeCacheIsNotKept) {
  TranslationCache cache(4096);
  cache.Insert("small", "x");
  cache.Insert("huge", Text('h', 5000));
  EXPECT_FALSE(cache.Find("huge").has_value());
  EXPECT_EQ(cache.Find("small"), "x");  // and pushed nothing out
}

TEST(TranslationCache, ZeroBytesTurnsItOff) {
  TranslationCache cache(0);
  EXPECT_FALSE(cache.enabled());
  cache.Insert("a", "b");
  EXPECT_FALSE(cache.Find("a").has_value());
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
