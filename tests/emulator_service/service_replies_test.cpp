// The small replies (versions, areas, course names, catalogue lists) over real HTTP.
#include <algorithm>
#include <set>

#include "service_fixture.h"

namespace kiro::emu::test {
namespace {

// Where char is signed, bytes from 0x80 up are negative and would pass the comparison without the
// cast. Empty text counts as ASCII.
bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

using VersionTest = ServiceTest;

TEST_F(VersionTest, NamesNewestToolAndSystemEndedByCrLf)
{
    EXPECT_EQ(Get("md=1"), std::string("QZ\0"
                                       "1.3.0.2:2.10\r\n",
                                       17));

    // The setters are called while the service is running, and the next request must already carry
    // the new values.
    service.SetNewestToolVersion("1.4.0.0");
    service.SetNewestSystemVersion("2.11");
    EXPECT_EQ(Get("md=1"), std::string("QZ\0"
                                       "1.4.0.0:2.11\r\n",
                                       17));
}

using AreaListTest = ServiceTest;

TEST_F(AreaListTest, EveryLanguageListsTheAreasInOneRead)
{
    const std::vector<Area>& areas = service.Areas();
    ASSERT_GE(areas.size(), 6u);
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        SCOPED_TRACE(language);
        const std::string reply = Get("md=14&l=" + std::to_string(language));
        EXPECT_LE(reply.size(), 1024u);  // the tool reads it with one read of 1024 bytes
        const auto parsed = ParseAreas(reply);
        ASSERT_TRUE(parsed.has_value());
        ASSERT_EQ(parsed->size(), areas.size());
        // Codes and names are compared position by position, so the reply has to keep the order of
        // Areas().
        for (std::size_t k = 0; k < areas.size(); ++k) {
            EXPECT_EQ((*parsed)[k].code, areas[k].code);
            EXPECT_EQ((*parsed)[k].name, InLanguage(areas[k].name, language));
        }
    }
}

TEST_F(AreaListTest, NamesAreInTheRequestedScript)
{
    // The language index is 0 for Japanese, 1 for English and 2 for Korean; the same numbers
    // select a name in the catalogue's own tables.
    const auto english = ParseAreas(Get("md=14&l=1"));
    const auto japanese = ParseAreas(Get("md=14&l=0"));
    const auto korean = ParseAreas(Get("md=14&l=2"));
    ASSERT_TRUE(english && japanese && korean);
    EXPECT_TRUE(IsAscii(english->front().name));
    EXPECT_EQ(japanese->front().name, "北部平原");
    EXPECT_EQ(korean->front().name, "북부 평원");
    // An unknown language index gets English rather than an error.
    EXPECT_EQ(ParseAreas(Get("md=14&l=7"))->front().name, english->front().name);
}

// Asks for catalogue lists over HTTP and parses them, either one level at a time with List or down
// a whole path with WalkFirst. Tests may swap the service's catalogue first, since every list is
// requested anew.
class CatalogueTest : public ServiceTest {
protected:
    // The suffix starts with "&" because the language parameter goes in front of it. A reply that
    // does not parse is recorded as a failure without stopping the test, and the caller gets an
    // empty list.
    std::vector<ListRecord> List(int language, const std::string& suffix)
    {
        const auto parsed = ParseList(Get("l=" + std::to_string(language) + suffix));
        EXPECT_TRUE(parsed.has_value()) << suffix;
        return parsed.value_or(std::vector<ListRecord>{});
    }

    // Walks levels 1 to 7 through the first entry of each level, from area a.
    std::vector<std::vector<ListRecord>> WalkFirst(int language, std::uint8_t a)
    {
        // Each level supplies a key for a later one: md=7 gives n, md=8 gives r, md=9 gives s,
        // md=10 gives il and md=11 gives i. The last request, md=12, combines n, s and i, so s has
        // to be kept across two levels that do not use it.
        std::vector<std::vector<ListRecord>> levels;
        levels.push_back(List(language, "&md=6"));
        levels.push_back(List(language, "&md=7&a=" + std::to_string(a)));
        // An area without districts ends the walk with two levels. Callers therefore assert a size
        // of 7 before they index deeper levels. From here on each level must have an entry,
        // because front() is taken unchecked.
        if (levels.back().empty()) {
            return levels;
        }
        const std::string n = std::to_string(levels.back().front().n);
        levels.push_back(List(language, "&md=8&n=" + n));
        // Below the district, a key is the low byte of the entry's n: an n of 0x0111 would be sent
        // as 17. The district's n itself is sent whole, as it has 16 bits.
        const std::string r = std::to_string(levels.back().front().n & 0xFF);
        levels.push_back(List(language, "&md=9&n=" + n + "&r=" + r));
        const std::string s = std::to_string(levels.back().front().n & 0xFF);
        levels.push_back(List(language, "&md=10&n=" + n));
        const std::string il = std::to_string(levels.back().front().n & 0xFF);
        levels.push_back(List(language, "&md=11&n=" + n + "&il=" + il));
        const std::string i = std::to_string(levels.back().front().n & 0xFF);
        levels.push_back(List(language, "&md=12&n=" + n + "&s=" + s + "&i=" + i));
        return levels;
    }
};

TEST_F(CatalogueTest, FirstLevelListsTheAreasByIndex)
{
    const auto level1 = List(1, "&md=6");
    ASSERT_EQ(level1.size(), service.Areas().size());
    for (std::size_t k = 0; k < level1.size(); ++k) {
        // At this level n is simply the position of the area, counted from 0.
        EXPECT_EQ(level1[k].n, k);
        EXPECT_EQ(level1[k].name, service.Areas()[k].name[ENGLISH]);
    }
}

TEST_F(CatalogueTest, MostPathsHaveSeveralEntriesAtEveryLevel)
{
    const auto levels = WalkFirst(1, 1);
    // Has to be fatal, since the loop at the end reads levels[6] and a walk cut short holds only
    // two levels.
    ASSERT_EQ(levels.size(), 7u);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        EXPECT_GE(levels[level].size(), 2u) << "level " << level + 1;
    }
    // Courses carry their full GCID; their n is the district chosen at level 2.
    for (const ListRecord& course : levels[6]) {
        EXPECT_EQ(course.n, levels[1].front().n);
        EXPECT_TRUE(service.GetCatalogue()->FindCourse(course.n, course.s, course.g).has_value());
    }
}

TEST_F(CatalogueTest, SinglePathAreaPassesLevelsOneToFiveWithOneEntryEach)
{
    // The reduced catalogue replaces the full one in the running service, so that level 1 too has
    // a single entry.
    service.SetCatalogue(service.GetCatalogue()->OnlyArea(SINGLE_PATH_AREA));
    const auto levels = WalkFirst(1, SINGLE_PATH_AREA);
    ASSERT_EQ(levels.size(), 7u);
    for (std::size_t level = 0; level < 5; ++level) {
        EXPECT_EQ(levels[level].size(), 1u) << "level " << level + 1;
    }
    // The first real choice on this path comes at level 6, and the course list after it has
    // several entries as well.
    EXPECT_GE(levels[5].size(), 2u);
    EXPECT_GE(levels[6].size(), 2u);
}

TEST_F(CatalogueTest, EmptyLevelIsACountOfZeroWithOneBodyByte)
{
    // The six bytes are the magic (3), a length of zero (2) and the count (1). The length does not
    // include the count byte, which is why it is 0 although one body byte follows.
    const std::string reply = Get("l=0&md=7&a=" + std::to_string(EMPTY_AREA));
    EXPECT_EQ(reply, std::string("QZ\0\0\0\0", 6));
    // Keys that name nothing give empty lists too, not errors.
    EXPECT_TRUE(List(0, "&md=12&n=65535&s=255&i=255").empty());
}

TEST_F(CatalogueTest, NamesFollowTheLanguageAtEveryLevel)
{
    // The English walk is the reference. The other languages must give lists of the same size
    // along the same path, so a difference between first entries can only be one of name.
    const auto english = WalkFirst(1, 1);
    for (int language : {0, 2, 3, 4}) {
        SCOPED_TRACE(language);
        const auto local = WalkFirst(language, 1);
        ASSERT_EQ(local.size(), english.size());
        // Level 6 holds Latin initials in every language; the other levels are translated.
        for (std::size_t level : {0u, 1u, 2u, 3u, 4u, 6u}) {
            ASSERT_EQ(local[level].size(), english[level].size());
            // Two checks are needed: a name in another script must not be plain ASCII, and it must
            // not be the English text either.
            EXPECT_FALSE(IsAscii(local[level].front().name)) << "level " << level + 1;
            EXPECT_NE(local[level].front().name, english[level].front().name);
        }
    }
    const auto courses = WalkFirst(0, 1)[6];
    // n, s and g together identify a course, so the listed name can be held against the
    // catalogue's record of the same course.
    const auto course =
        service.GetCatalogue()->FindCourse(courses[0].n, courses[0].s, courses[0].g);
    ASSERT_TRUE(course.has_value());
    EXPECT_EQ(courses[0].name, course->name[0]);
    EXPECT_NE(course->name[0], course->name[2]);  // Japanese and Korean differ
    EXPECT_NE(course->name[3], course->name[4]);  // simplified and traditional differ
}

TEST_F(CatalogueTest, CoursesComeWithAndWithoutTheFlagBit)
{
    // The set holds at most true and false, so a size of 2 proves that courses with the flag and
    // courses without it both occur.
    std::set<bool> seen;
    const auto catalogue = service.GetCatalogue();
    for (const Course& course : catalogue->Courses()) {
        seen.insert((course.flags & FLAG_ZADID_AZER) != 0);
    }
    EXPECT_EQ(seen.size(), 2u);

    // The list carries the flags as the catalogue holds them.
    const Course& first = catalogue->Courses().front();
    // n, s and i select the list the course is in, but other courses may share them; g then picks
    // out the one wanted.
    const auto listed =
        List(1, "&md=12&n=" + std::to_string(first.n) + "&s=" + std::to_string(first.s) +
                    "&i=" + std::to_string(first.i));
    const auto it = std::find_if(listed.begin(), listed.end(),
                                 [&](const ListRecord& r) { return r.g == first.g; });
    // Fatal, because the iterator is dereferenced right after and must not be the end.
    ASSERT_NE(it, listed.end());
    EXPECT_EQ(it->flags, first.flags);
    EXPECT_EQ(it->s, first.s);
}

using CourseNameTest = ServiceTest;

TEST_F(CourseNameTest, EveryCatalogueCourseHasItsStampAndNameInTheLanguage)
{
    const auto catalogue = service.GetCatalogue();
    const std::vector<Course>& courses = catalogue->Courses();
    ASSERT_FALSE(courses.empty());
    // A sample across the catalogue, in every language.
    for (std::size_t k = 0; k < courses.size(); k += courses.size() / 7) {
        const Course& course = courses[k];
        for (int language = 0; language < LANGUAGE_COUNT; ++language) {
            const auto reply = ParseCourseName(
                Get("md=5&l=" + std::to_string(language) + "&n=" + std::to_string(course.n) +
                    "&s=" + std::to_string(course.s) + "&g=" + std::to_string(course.g)));
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(reply->stamp, course.stamp);
            // The stamp is checked against the catalogue's record and against CourseStamp, so the
            // two ways of getting it must agree with the reply.
            EXPECT_EQ(reply->stamp, service.CourseStamp(course.n, course.s, course.g));
            EXPECT_EQ(reply->name, course.name[static_cast<std::size_t>(language)]);
        }
    }
}

TEST_F(CourseNameTest, UnknownCourseGetsTheStampThatNeverMarksAnUpdate)
{
    const std::string reply = Get("md=5&l=1&n=9&s=9&g=9");
    // Magic (3), a length byte of 10 and the ten characters of the stamp make 14 bytes, with no
    // name after them. The literal is split because a hex escape would otherwise swallow the zeros
    // that follow.
    EXPECT_EQ(reply, std::string("QZ\0\x0a"
                                 "0001010000",
                                 14));
    EXPECT_EQ(service.CourseStamp(9, 9, 9), "0001010000");
}

using ScriptErrorTest = ServiceTest;

TEST_F(ScriptErrorTest, AnythingButAKnownRequestGetsAnHtmlPage)
{
    // The targets cover wrong paths, an absent query, md values that are unknown or not numbers,
    // missing parameters and values just past their width: 256 is the first that does not fit 8
    // bits, 65536 the first that does not fit 16.
    const std::vector<std::string> targets = {
        "/",
        "/kiro/index.php?md=1",
        "/kiro/index2.php",
        Script("md=2"),
        Script("md=15&l=0"),
        Script("md=one"),
        Script("md=5&l=0&n=272&s=17"),         // g missing
        Script("md=7&l=0&a=256"),              // a is 8 bits
        Script("md=8&l=0&n=65536"),            // n is 16 bits
        Script("md=6"),                        // l missing
        Script("md=13&mdl=STD&f=00510d007b"),  // f holds 15 codes
        Script("md=4&mdl=STD&udate=161101"),   // ga missing
        Script("md=3&mdl=STD"),                // scode missing
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const auto fetched = Fetch(service.Port(), target);
        ASSERT_TRUE(fetched.has_value());
        EXPECT_EQ(fetched->status, 404);
        // rfind with position 0 can only match at the start, so this tests the beginning of the
        // page without searching the rest.
        EXPECT_EQ(fetched->body.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_FALSE(HasMagic(fetched->body));
    }
}

using RawReplyTest = ServiceTest;

TEST_F(RawReplyTest, ReplacesTheReplyOfOneMdUntilCleared)
{
    // The length is given because the bytes contain zeros; without it the string would end after
    // "QZ".
    const std::string headAlone("QZ\0\x01\x00\x00", 6);
    const std::string normalVersions = Get("md=1");
    service.SetRawReply(14, headAlone);
    service.SetFault(FaultMode::WrongMagic);  // raw bytes go out unchanged
    EXPECT_EQ(Get("md=14&l=0"), headAlone);
    // The fault has to go before md=1 is asked again: that request has no raw reply, so its normal
    // answer would go out with the wrong magic.
    service.SetFault(FaultMode::None);
    EXPECT_EQ(Get("md=1"), normalVersions);

    // An empty raw reply is a reply of no bytes and still replaces the normal one; only clearing
    // brings the normal reply back.
    service.SetRawReply(14, "");
    EXPECT_EQ(Get("md=14&l=0"), "");

    service.ClearRawReplies();
    EXPECT_TRUE(ParseAreas(Get("md=14&l=0")).has_value());
}

using RequestLogTest = ServiceTest;

TEST_F(RequestLogTest, RecordsEveryTargetAsReceivedInOrder)
{
    // The third target holds percent escapes, which must be logged undecoded. "/favicon.ico" is
    // not a script request and the last target puts l before md, yet both have to appear exactly
    // as sent.
    const std::vector<std::string> targets = {
        Script("md=1"),
        Script("md=14&l=2"),
        Script("md=4&mdl=STD&ga=a%26b%20%E6%9D%B1&udate=161101"),
        "/favicon.ico",
        Script("l=1&md=12&n=272&s=17&i=1"),
    };
    // Each fetch finishes before the next begins, which fixes the order the log is compared with.
    for (const std::string& target : targets) {
        ASSERT_TRUE(Fetch(service.Port(), target).has_value());
    }
    EXPECT_EQ(service.RequestLog(), targets);
    service.ClearRequestLog();
    EXPECT_TRUE(service.RequestLog().empty());
}

// Uses no fixture, because the state before Start is part of what is checked.
TEST(ServiceLifecycleTest, ServesOnLoopbackUntilStopped)
{
    ServiceEmulator service;
    EXPECT_EQ(service.Port(), 0);
    ASSERT_TRUE(service.Start(0));
    // The refused call must leave the running service alone; the port and the fetch below are
    // checked after it for that reason.
    EXPECT_FALSE(service.Start(0));  // already serving
    // The port is kept in a variable because Port() returns 0 after Stop, while the later checks
    // still need the number.
    const int port = service.Port();
    EXPECT_GT(port, 0);
    EXPECT_EQ(service.BaseUrl(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(Fetch(port, Script("md=1")).has_value());

    service.Stop();
    service.Stop();  // a second Stop is harmless
    EXPECT_EQ(service.Port(), 0);
    // Nothing should answer here, so a short limit keeps the test from waiting long for the
    // expected failure.
    EXPECT_FALSE(Fetch(port, Script("md=1"), std::chrono::milliseconds(500)).has_value());

    // The same port can be taken again at once.
    ASSERT_TRUE(service.Start(port));
    EXPECT_EQ(service.Port(), port);
    EXPECT_TRUE(Fetch(port, Script("md=1")).has_value());
}

}  // namespace
}  // namespace kiro::emu::test
