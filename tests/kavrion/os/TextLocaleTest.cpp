// Names compared without letter case and characters classified by the user's
// locale, as the new-user window asks: the answers every supported locale shares.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/os/TextLocale.h"

namespace kavrion::os {
namespace {

// Passes both texts to the comparison with explicit lengths, so no terminator is needed. One test
// runs pairs through this helper, including other alphabets and unequal lengths; the other
// classifies single UTF-16 units.
bool same(const std::u16string& a, const std::u16string& b) {
  return equalIgnoringCase(a.data(), uint32_t(a.size()), b.data(), uint32_t(b.size()));
}

TEST(TextLocale, NamesCompareWithoutLetterCase) {
  struct Case {
    std::u16string a, b;
    bool equal;
  };
  const Case cases[] = {
      {u"Anna", u"aNNA", true},         {u"Anna", u"Anna", true},
      {u"Anna", u"Anne", false},        {u"Anna", u"Ann", false},
      {u"Ann", u"Anna", false},         {u"", u"", true},
      {u"", u"A", false},               {u"\u00D6lf", u"\u00F6LF", true},
      {u"\u042F\u043D\u0430", u"\u044F\u041D\u0410", true},
      {u"Ola 7", u"ola 7", true},       {u"Ola7", u"Ola 7", false},
  };
  for (const Case& c : cases) {
    // The message narrows each unit to a char, so only ASCII names are readable in a failure.
    EXPECT_EQ(same(c.a, c.b), c.equal)
        << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
  }
}

TEST(TextLocale, LettersAndDigitsAreTheLocalesWhateverItIs) {
  for (char16_t unit : {u'a', u'Z', u'0', u'7', char16_t(0xE9), char16_t(0xC4)}) {
    EXPECT_TRUE(isLocaleLetterOrDigit(unit)) << int(unit);
  }
  // 0xD7 is the multiplication sign, which lies among the accented Latin letters between 0xC4 and
  // 0xE9. Accepting that whole range as letters would fail here.
  for (char16_t unit : {u' ', u'@', u'-', u'_', u'.', u'#', char16_t(0xD7), char16_t(0)}) {
    EXPECT_FALSE(isLocaleLetterOrDigit(unit)) << int(unit);
  }
}

}  // namespace
}  // namespace kavrion::os
