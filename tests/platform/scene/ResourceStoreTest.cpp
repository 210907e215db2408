/*
 * Checks how content is found and read beneath a folder: which names a ResourceStore accepts, what
 * its errors say and when two loads give the same object. Each test fills a TempDir, then opens a
 * store or a whole Runtime on it and compares the results. Entry and Table describe a small data
 * asset, so that JSON passes through the store into typed fields. Stores given one ContentShare
 * also see each other's reads, while a store without it goes by the folder as it is now.
 */
#include <gtest/gtest.h>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/ResourceStore.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

struct Entry {
  std::string id;
  // Kept when the JSON leaves the field out: entry "b" below loads with weight 1.
  float weight = 1;
  static void describe(RecordBuilder<Entry>& b) {
    b.field("id", &Entry::id);
    b.field("weight", &Entry::weight);
  }
};

class Table : public DataAssetOf<Table> {
 public:
  std::vector<Entry> entries;
  static void describe(ClassBuilder<Table>& b) {
    // The "kind" in an asset's JSON has to match this text, or the load fails at /kind.
    b.kind("TestTable");
    b.field("entries", &Table::entries);
  }
};

TEST(ResourceStoreTest, NamesNeverLeaveTheContentFolder) {
  TempDir dir;
  ResourceStore store(dir.path());
  std::string error;
  // "a/../../b" enters one folder and climbs two, so it ends above the root although it starts
  // inside.
  for (const char* bad : {"/etc/passwd", "../secret", "a/../../b", "..", "C:/x"}) {
    // The string is reused, so it is emptied to prove that each refused name sets its own message.
    error.clear();
    EXPECT_FALSE(store.resolve(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // Nothing was written to the folder, so resolve accepts a name by where it leads and not by
  // whether a file is there.
  EXPECT_TRUE(store.resolve("resources/languages.json", error));
}

TEST(ResourceStoreTest, DataAssetsLoadOnceAndAreShared) {
  TempDir dir;
  dir.writeJson("data/t.json", {{"kind", "TestTable"},
                                {"entries", {{{"id", "a"}, {"weight", 2}}, {{"id", "b"}}}}});
  ResourceStore store(dir.path());
  std::string error;
  auto t1 = store.load<Table>("data/t", error);
  ASSERT_TRUE(t1) << error;
  auto t2 = store.load<Table>("data/t", error);
  // Comparing the pointers shows that the second load gives the same object, not an equal copy.
  EXPECT_EQ(t1.get(), t2.get());
  ASSERT_EQ(t1->entries.size(), 2u);
  EXPECT_FLOAT_EQ(t1->entries[0].weight, 2);
  EXPECT_FLOAT_EQ(t1->entries[1].weight, 1);
}

TEST(ResourceStoreTest, ADamagedAssetGivesOneErrorWithItsPath) {
  TempDir dir;
  // The id is a number where Entry holds a string; the error joins the file's name with the path
  // of the value inside it, /entries/0/id.
  dir.writeJson("data/t.json", {{"kind", "TestTable"}, {"entries", {{{"id", 5}}}}});
  dir.writeJson("data/k.json", {{"kind", "Elsewhere"}});
  ResourceStore store(dir.path());
  std::string error;
  EXPECT_FALSE(store.load<Table>("data/t", error));
  EXPECT_EQ(error, "data/t.json: /entries/0/id: expected a string");
  EXPECT_FALSE(store.load<Table>("data/k", error));
  EXPECT_EQ(error, "data/k.json: /kind: \"Elsewhere\" is not a kind of TestTable");
}

TEST(ResourceStoreTest, NumbersTheReaderCannotHoldAreOneErrorNamingTheFile) {
  TempDir dir;
  ResourceStore store(dir.path());
  // A double ends near 1.8e308, so 1e400 is well-formed JSON that has no finite value to be read
  // into.
  for (const char* text :
       {R"({"scenes":{"1":1e400}})", R"({"position":[1e400,0,0]})", R"([-1e400])"}) {
    SCOPED_TRACE(text);
    dir.write("x.json", text);
    std::string error;
    EXPECT_FALSE(store.readJson("x.json", error));
    EXPECT_TRUE(error.starts_with("x.json: ")) << error;
  }
}

TEST(ResourceStoreTest, AManifestNumberPastTheDoubleRangeFailsTheSceneOpenWithOneError) {
  TempDir dir;
  dir.write("manifest.json", R"({"scenes":{"0":1e400}})");
  Runtime rt({dir.path()});
  EXPECT_FALSE(rt.openScene(0));
  ASSERT_EQ(rt.log().count(LogLevel::Error), 1u);
  EXPECT_TRUE(rt.log().contains("manifest.json"));
}

TEST(ResourceStoreTest, LinksThatLeaveTheContentFolderAreRefused) {
  TempDir outside;
  outside.write("secret.json", R"({"kind":"TestTable"})");
  outside.write("en/hello.wav", "RIFF");
  TempDir dir;
  dir.write("data/own.json", R"({"kind":"TestTable"})");
  // Three links: a file outside, a folder outside, and a file that is in the content folder
  // itself.
  std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "data/t.json");
  std::filesystem::create_directories(dir.path() / "voice");
  std::filesystem::create_directory_symlink(outside.path() / "en", dir.path() / "voice/en");
  std::filesystem::create_symlink(dir.path() / "data/own.json", dir.path() / "data/inside.json");
  ResourceStore store(dir.path());
  std::string error;
  // The linked folder is refused both as a step on the way to hello.wav and as the name itself.
  for (const char* name : {"data/t.json", "voice/en/hello.wav", "voice/en"}) {
    SCOPED_TRACE(name);
    error.clear();
    EXPECT_FALSE(store.resolve(name, error));
    EXPECT_NE(error.find("outside the content folder"), std::string::npos) << error;
  }
  EXPECT_FALSE(store.readText("voice/en/hello.wav", error));
  EXPECT_FALSE(store.load<Table>("data/t", error));
  EXPECT_NE(error.find("outside the content folder"), std::string::npos) << error;
  // A link that stays inside is an ordinary name.
  EXPECT_TRUE(store.load<Table>("data/inside", error)) << error;
}

// Stores that share a folder (the runtimes of a walk) look each name up and
// read each file once between them: what one read first, whole or its head,
// the others get, as the folder was then; a link out is refused to each.
TEST(ResourceStoreTest, StoresThatShareAFolderReadEachFileOnceBetweenThem) {
  TempDir outside;
  outside.write("secret.json", R"({"kind":"TestTable"})");
  TempDir dir;
  dir.write("data/a.json", "0123456789");
  std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "data/out.json");
  auto share = std::make_shared<ContentShare>(dir.path());
  ResourceStore first(dir.path()), second(dir.path()), third(dir.path());
  // The share is handed over before the first read, so what any of the three looks up is there for
  // the others.
  for (ResourceStore* s : {&first, &second, &third}) s->share(share);
  std::string error;
  EXPECT_EQ(first.readBytes("data/a.json", error, 4), "0123");
  // The answer "not there" is shared too: the third store still gets it after the file has been
  // written.
  EXPECT_FALSE(first.exists("data/later.json"));
  // A head read first, the whole file after it.
  EXPECT_EQ(second.readBytes("data/a.json", error), "0123456789");
  // From here the disk differs from what was read, which tells a shared answer from a fresh one.
  dir.write("data/a.json", "changed");
  dir.write("data/later.json", "{}");
  EXPECT_EQ(third.readBytes("data/a.json", error), "0123456789");
  // A head can be cut from the whole text already held: "01" comes from the old digits, where the
  // disk would give "ch".
  EXPECT_EQ(third.readBytes("data/a.json", error, 2), "01");
  EXPECT_FALSE(third.exists("data/later.json"));
  ResourceStore own(dir.path());
  EXPECT_EQ(own.readBytes("data/a.json", error), "changed");
  EXPECT_TRUE(own.exists("data/later.json"));
  for (ResourceStore* s : {&first, &second, &third}) {
    error.clear();
    EXPECT_FALSE(s->readText("data/out.json", error));
    EXPECT_NE(error.find("outside the content folder"), std::string::npos) << error;
  }
}

TEST(TemplateTest, InstantiatesANamedTemplateAsARoot) {
  TempDir dir;
  dir.writeJson("resources/Thing.json",
                {{"template", {{"name", "Thing"}, {"children", {{{"name", "Part"}}}}}}});
  Runtime rt({dir.path()});
  SceneNode* n = rt.instantiate("Thing");
  ASSERT_NE(n, nullptr);
  EXPECT_NE(rt.find("Thing/Part"), nullptr);
  EXPECT_EQ(rt.instantiate("Missing"), nullptr);
  // The one error belongs to "Missing", so instantiating "Thing" logged none.
  EXPECT_EQ(rt.log().count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace nuko::test
