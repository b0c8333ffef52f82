// Language files and tables: which files stay loaded as languages change roles, what a file of
// strings holds, and how a mod's table is found through its script variable.

#include "support/simTestFixture.h"

#include "sim/langTable.h"
#include "support/scratchHome.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
   // Each test starts with English as id 0 and German as id 1, and with an empty capture, so
   // printed() holds only what the test itself caused.
   class LanguageTables : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-lang"));
         // Each string is a length byte followed by that many characters, without a terminator:
         // 1+3, 1+2 and 1+6 bytes make 14. The literal is split before "Cancel" because the C
         // would otherwise be read as another hex digit of \x06.
         write("english.lang", std::string("\x03Yes\x02No\x06" "Cancel", 14));
         write("german.lang", std::string("\x02Ja\x04Nein", 8));
         write("french.lang", std::string("\x03Oui", 4));
         gResourceManager->addPath(mHome.mRoot.c_str(), true);
         mTable = make<LangTable>("Words");
         english = mTable->addLanguage(file("english.lang").c_str(), "English");
         german = mTable->addLanguage(file("german.lang").c_str(), "German");
         mCapture.clear();
      }

      void TearDown() override
      {
         mHome.leave();
         SimTest::TearDown();
      }

      // Binary mode keeps the length bytes from being translated as line ends. The temporary
      // stream closes at the end of the statement, so the file is complete before anything loads
      // it.
      void write(const char* name, const std::string& bytes)
      {
         std::ofstream(mHome.path(name), std::ios::binary) << bytes;
      }

      std::string file(const char* name) const { return mHome.path(name); }
      // The id must belong to a language in the table, as the result of getLanguage is used
      // without a check.
      bool loaded(S32 id) const { return mTable->getLanguage(id)->isLoaded(); }

      ScratchHome mHome;
      LangTable* mTable = nullptr;
      S32 english = -1;
      S32 german = -1;
   };

   TEST_F(LanguageTables, TheFirstLanguageIsDefaultAndCurrentAndOthersWaitUnloaded)
   {
      EXPECT_EQ(english, 0);
      EXPECT_EQ(german, 1);
      EXPECT_EQ(mTable->getDefaultLanguage(), 0);
      EXPECT_EQ(mTable->getCurrentLanguage(), 0);
      EXPECT_TRUE(loaded(english));
      EXPECT_FALSE(loaded(german));
      // A file that cannot be found gives -1 and takes no slot, so the count stays at 2.
      EXPECT_EQ(mTable->addLanguage(file("none.lang").c_str(), "None"), -1);
      EXPECT_EQ(mTable->getNumLang(), 2u);
   }

   TEST_F(LanguageTables, ACurrentLanguageFallsBackToTheDefaultWhichStaysLoaded)
   {
      // German holds strings 0 and 1 only. String 1 is found there, string 2 comes from English,
      // and string 3 is in neither, so the lookup gives null. A negative id gives null too.
      mTable->setCurrentLanguage(german);
      EXPECT_TRUE(loaded(german));
      EXPECT_TRUE(loaded(english));
      EXPECT_STREQ(mTable->lookupString(1), "Nein");
      EXPECT_STREQ(mTable->lookupString(2), "Cancel");
      EXPECT_EQ(mTable->lookupString(3), nullptr);
      EXPECT_EQ(mTable->lookupString(-1), nullptr);
      EXPECT_EQ(printed(), std::vector<std::string>{"Language German [" + file("german.lang") + "] activated."});
   }

   TEST_F(LanguageTables, SettingTheCurrentLanguageAgainOnlyPrintsItsActivation)
   {
      // English is already loaded and current, so the roles and the loaded files stay as they are,
      // yet the line is printed again.
      mTable->setCurrentLanguage(english);
      EXPECT_TRUE(loaded(english));
      EXPECT_EQ(printed(), std::vector<std::string>{"Language English [" + file("english.lang") + "] activated."});
   }

   TEST_F(LanguageTables, ALanguageThatLosesBothRolesIsUnloaded)
   {
      // English starts with both roles and loses them one at a time. It may be unloaded only when
      // the second has gone, since lookups still need it until then.
      const S32 french = mTable->addLanguage(file("french.lang").c_str(), "French");
      mTable->setDefaultLanguage(german);
      EXPECT_TRUE(loaded(english)) << "the old default is still current";
      mTable->setCurrentLanguage(french);
      EXPECT_FALSE(loaded(english));
      EXPECT_TRUE(loaded(german));
      // French has only string 0, so string 1 comes from the new default, German.
      EXPECT_STREQ(mTable->lookupString(1), "Nein");

      // French now holds both roles, so German is unloaded and string 1 is no longer found
      // anywhere.
      mTable->setDefaultLanguage(french);
      EXPECT_FALSE(loaded(german));
      EXPECT_EQ(mTable->lookupString(1), nullptr);
   }

   TEST_F(LanguageTables, ALanguageWhoseFileIsGoneChangesNothing)
   {
      // German has not been loaded yet, so its file is first needed when it is given a role.
      // Loading fails at that point, and both roles must stay with English without an activation
      // line.
      std::filesystem::remove(file("german.lang"));
      mTable->setCurrentLanguage(german);
      mTable->setDefaultLanguage(german);
      EXPECT_EQ(mTable->getCurrentLanguage(), english);
      EXPECT_EQ(mTable->getDefaultLanguage(), english);
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(LanguageTables, AFileHoldsOnlyTheStringsReadWhole)
   {
      // The second case announces 5 bytes but only 2 follow, so that string is dropped and the one
      // before it is kept. In the third, a length of 0 is an empty string that still counts,
      // giving 2. An empty file loads with no strings.
      const struct
      {
         std::string bytes;
         U32 count;
      } cases[] = {
         {std::string("\x03Yes\x02No", 7), 2},
         {std::string("\x03Yes\x05" "ab", 7), 1},
         {std::string("\x00\x01x", 3), 2},
         {std::string(), 0},
      };
      for (const auto& c : cases)
      {
         write("case.lang", c.bytes);
         gResourceManager->addPath(mHome.mRoot.c_str(), true);
         LangFile language;
         // A truncated or empty file still counts as loaded; only a missing one, tried below,
         // makes load fail.
         ASSERT_TRUE(language.load(file("case.lang").c_str()));
         EXPECT_EQ(language.getNumStrings(), c.count) << c.bytes.size() << " bytes";
      }
      LangFile missing;
      EXPECT_FALSE(missing.load(file("missing.lang").c_str()));
   }

   TEST_F(LanguageTables, AModFindsItsTableThroughItsVariable)
   {
      // The variable holds the table's object id as text, so finding a table means building the
      // variable's name and then looking that object up.
      const std::string id = std::to_string(mTable->getId());
      Con::setVariable("$I18N::a_b_c", id.c_str());
      EXPECT_EQ(getModLangTable("a.b/c"), mTable);
      // A run of characters that cannot stand in the name becomes a single underscore, so "a..//b
      // c" also gives a_b_c. The trailing "!" below adds one more, giving a_b_c_, which is not
      // set.
      EXPECT_EQ(getModLangTable("a..//b c"), mTable);
      EXPECT_EQ(getModLangTable("a.b/c!"), nullptr);

      // A name made up only of such characters shrinks to a single underscore.
      Con::setVariable("$I18N::_", id.c_str());
      EXPECT_EQ(getModLangTable("!?."), mTable);
      EXPECT_EQ(getModLangTable(nullptr), nullptr);

      const std::string longName(300, 'm');
      // The name is cut to 255 characters, not counting the dollar sign: "I18N::" takes 6 of them,
      // which leaves 249 of the 300.
      Con::setVariable(("$I18N::" + longName.substr(0, 255 - 6)).c_str(), id.c_str());
      EXPECT_EQ(getModLangTable(longName.c_str()), mTable);

      // The id leads to a live object that is not a LangTable, so the answer must be null and not
      // a pointer of the wrong type.
      SimObject* other = make<SimObject>();
      Con::setVariable("$I18N::other", std::to_string(other->getId()).c_str());
      EXPECT_EQ(getModLangTable("other"), nullptr);
   }
}
