/*
 * Checks references that point at one record inside a list, held either by a data asset or by a
 * component of the same scene file. In data such a reference is a holder plus a path like
 * "/books/1"; in memory it follows the record itself, wherever the list moves it, and reads empty
 * once the record is gone. Writing it out works out the path afresh from the record's present
 * place. The fixture's shelf of books with pages gives two levels of records to refer to. The last
 * test covers run-time fields inside records.
 */
#include "engine/data/record_ref.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/data_asset.h"
#include "engine/data/state_dump.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Pages lie in a Book's list and Books in a holder's list, so the path to a page passes through
// two lists, as in "/books/0/pages/1".
struct Page : Record {
  static constexpr bool kIsRecord = true;
  int number = 0;
  int readCount = 0;  // run time only
};
SHEEP_RECORD(Page, [](TypeBuilder<Page>& t) {
  t.Field("number", &Page::number);
  t.RuntimeField("readCount", &Page::readCount);
});

struct Book : Record {
  static constexpr bool kIsRecord = true;
  std::string title;
  bool borrowed = false;  // run time only
  std::vector<Page> pages;
};
SHEEP_RECORD(Book, [](TypeBuilder<Book>& t) {
  t.Field("title", &Book::title);
  t.RuntimeField("borrowed", &Book::borrowed);
  t.Field("pages", &Book::pages);
});

class Shelf : public DataAsset {
 public:
  std::vector<Book> books;
};
SHEEP_DATA_ASSET(Shelf, [](TypeBuilder<Shelf>& t) { t.Field("books", &Shelf::books); });

class Reader : public Component {
 public:
  RecordRef<Book> book;
  RecordRef<Page> page;
};
SHEEP_COMPONENT(Reader, [](TypeBuilder<Reader>& t) {
  t.Field("book", &Reader::book);
  t.Field("page", &Reader::page);
});

// A shelf that stands in a scene rather than in a data asset.
class Library : public Component {
 public:
  std::vector<Book> books;
};
SHEEP_COMPONENT(Library, [](TypeBuilder<Library>& t) { t.Field("books", &Library::books); });

// Paths count from 0: "/books/1" is Sky, and "/books/0/pages/1" is the page of Sea with the number
// 2. Pier gives no pages and so has an empty list.
constexpr const char* kShelf = R"({"type": "Shelf", "books": [
  {"title": "Sea", "pages": [{"number": 1}, {"number": 2}]},
  {"title": "Sky", "pages": [{"number": 7}]},
  {"title": "Pier"}]})";

class RecordRefs : public EngineTest {
 protected:
  // Forgets the loaded assets before and after each test, because the tests change the shelf in
  // memory and the next one must read it from its file.
  void SetUp() override {
    EngineTest::SetUp();
    Forget();
    WriteAsset("data/shelf.json", kShelf);
    WriteAsset("scenes/Reading.json", R"({"objects": [{"id": "r", "name": "Reader", "components": [{"type": "Reader",
      "book": {"asset": "data/shelf.json", "record": "/books/1"},
      "page": {"asset": "data/shelf.json", "record": "/books/0/pages/1"}}]}]})");
  }
  void TearDown() override {
    Forget();
    EngineTest::TearDown();
  }
  Shelf* Load() { return Assets::Load<Shelf>("data/shelf.json"); }
  // Loads the scene again on each call, so a Reader from an earlier call belongs to the old scene
  // and must be replaced by the new result.
  Reader* LoadReader() {
    engine().LoadSceneNow("Reading");
    return scene().Find("Reader")->GetComponent<Reader>();
  }
  // Returns an empty string if the scene loads. The searches for a message then find nothing, so a
  // bad reference that is accepted fails the test.
  std::string LoadError(const std::string& scene) {
    try {
      engine().LoadSceneNow(scene);
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(RecordRefs, FollowsItsRecordThroughListChangesAndReadsEmptyOnceItIsGone) {
  Shelf* shelf = Load();
  RecordRef<Book> sky(&shelf->books[1], shelf);
  RecordRef<Book> pier(&shelf->books[2], shelf);
  for (int i = 0; i < 100; ++i) shelf->books.push_back(Book{});  // the list moves its storage
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->title, "Sky");
  shelf->books.erase(shelf->books.begin());  // records after it move down
  // Sky has moved from index 1 to 0. Erasing from a vector move-assigns the later elements down,
  // so a record's identity has to travel with a move.
  EXPECT_EQ(sky.Get(), &shelf->books[0]);
  EXPECT_EQ(pier->title, "Pier");
  // Erases Sky and moves Pier into its slot. There is still a Book at Sky's old address, so a
  // reference that kept only the address would now read Pier.
  shelf->books.erase(shelf->books.begin());
  EXPECT_FALSE(sky) << "its record was erased";
  EXPECT_EQ(sky, nullptr);
  EXPECT_EQ(pier.Get(), &shelf->books[0]);
  // Assigning from a named object copies, and unlike the moves above a copy brings only content:
  // the slot stays the record that PIER refers to.
  const Book fresh;
  shelf->books[0] = fresh;  // copying a new content in keeps the record
  EXPECT_TRUE(pier);
  Forget();
  EXPECT_FALSE(pier) << "its asset was unloaded";
}

TEST_F(RecordRefs, ReadsFromDataSurvivesAReloadAndDumpsItsCurrentPlace) {
  Reader* reader = LoadReader();
  ASSERT_TRUE(reader->book);
  EXPECT_EQ(reader->book.Get(), &Load()->books[1]);
  EXPECT_EQ(reader->page->number, 2);
  EXPECT_EQ(WriteValue(reader->book), Json::parse(R"({"asset": "data/shelf.json", "record": "/books/1"})"));

  // The file still says "Sky", so the title tells whether the asset was kept in memory or read
  // again.
  Load()->books[1].title = "changed in memory";
  reader = LoadReader();  // the scene again, on the same loaded asset
  EXPECT_EQ(reader->book->title, "changed in memory");
  Forget();
  reader = LoadReader();  // a new launch: the asset is read again from its file
  Shelf* shelf = Load();
  ASSERT_TRUE(reader->book);
  EXPECT_EQ(reader->book->title, "Sky");
  EXPECT_EQ(reader->book.Owner(), shelf);

  // Without Pier the list is Sea, Sky; with an empty book in front it is empty, Sea, Sky. Sky is
  // therefore at "/books/2", and the page in Sea is at "/books/1/pages/1".
  shelf->books.erase(shelf->books.begin() + 2);
  shelf->books.insert(shelf->books.begin(), Book{});
  Json dumped = DumpObject(*reader->gameObject())["components"][0];
  EXPECT_EQ(dumped["book"]["record"], "/books/2") << "the place it has now";
  EXPECT_EQ(dumped["page"]["record"], "/books/1/pages/1");

  // Clearing the books destroys their pages too, so the reference to a page empties along with the
  // one to a book.
  shelf->books.clear();
  EXPECT_FALSE(reader->book);
  EXPECT_FALSE(reader->page);
  EXPECT_TRUE(DumpObject(*reader->gameObject())["components"][0]["book"].is_null());
}

TEST_F(RecordRefs, ABadReferenceNamesTheFileAndThePlace) {
  struct Case {
    const char* value;
    const char* message;
  };
  // In turn: a bare path without its asset, an index past the three books, a place that exists but
  // holds a Page rather than a Book, and an asset file that is not there.
  const Case cases[] = {
      {R"("/books/1")", "Bad.json: at /objects/0/components/0/book: expected a reference to a Book"},
      {R"({"asset": "data/shelf.json", "record": "/books/9"})",
       "/objects/0/components/0/book/record: expected the place of a Book in data/shelf.json; there is none at '/books/9'"},
      {R"({"asset": "data/shelf.json", "record": "/books/0/pages/0"})", "there is none at '/books/0/pages/0'"},
      {R"({"asset": "data/none.json", "record": "/books/0"})", "/objects/0/components/0/book/asset: expected a loadable data asset"},
  };
  for (const Case& c : cases) {
    WriteAsset("scenes/Bad.json", std::string(R"({"objects": [{"name": "R", "components": [{"type": "Reader", "book": )") +
                                      c.value + "}]}]}");
    // The second load runs only when the check fails, to print the error that came instead.
    EXPECT_NE(LoadError("Bad").find(c.message), std::string::npos) << c.value << " gave: " << LoadError("Bad");
  }
}

TEST_F(RecordRefs, ARecordHeldByAComponentOfTheFileIsNamedByItsObject) {
  const std::string library = R"({"id": "lib", "name": "Library", "components": [{"type": "Library",
    "books": [{"title": "Sea"}, {"title": "Sky", "pages": [{"number": 7}]}]}]})";
  // The Reader stands before the Library in the file, so its references can be resolved only after
  // the objects that follow it have been made.
  WriteAsset("scenes/Local.json", R"({"objects": [{"name": "Reader", "components": [{"type": "Reader",
    "book": {"object": "lib", "record": "/books/1"}, "page": {"object": "lib", "record": "/books/1/pages/0"}}]}, )" +
                                      library + "]}");
  engine().LoadSceneNow("Local");
  auto* reader = scene().Find("Reader")->GetComponent<Reader>();
  auto* held = scene().Find("Library")->GetComponent<Library>();
  EXPECT_EQ(reader->book.Get(), &held->books[1]) << "an object listed later in the file";
  EXPECT_EQ(reader->page->number, 7);
  // Erasing Sea moves Sky from index 1 to 0, so the path the reference was read from no longer
  // leads to it.
  held->books.erase(held->books.begin());
  EXPECT_EQ(reader->book->title, "Sky") << "it follows its record";

  // An index past the library's two books, an id that no object has, and a reference that leaves
  // out the record's path.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"object": "lib", "record": "/books/2"})",
       "/objects/0/components/0/book/record: expected the place of a Book in a component of 'lib'; there is none at '/books/2'"},
      {R"({"object": "none", "record": "/books/0"})",
       "/objects/0/components/0/book/object: expected an object id of this file; no object has the id 'none'"},
      {R"({"object": "lib"})", "/objects/0/components/0/book: expected a reference to a Book {\"object\": id"},
  };
  for (const auto& [value, message] : cases) {
    // The library is added to each bad scene, so that "lib" exists and only the reference itself
    // is wrong. The Reader comes first, hence "/objects/0" in the messages.
    WriteAsset("scenes/Bad.json", std::string(R"({"objects": [{"name": "R", "components": [{"type": "Reader", "book": )") +
                                      value + "}]}, " + library + "]}");
    EXPECT_NE(LoadError("Bad").find(message), std::string::npos) << value << " gave: " << LoadError("Bad");
  }
}

TEST_F(RecordRefs, RuntimeOnlyFieldsAreDumpedNeverReadAndResetOnLoad) {
  Shelf* shelf = Load();
  EXPECT_FALSE(shelf->books[0].borrowed);
  shelf->books[0].borrowed = true;
  shelf->books[0].pages[1].readCount = 5;
  const TypeInfo& type = *TypeRegistry::Of<Shelf>();
  // WriteFields includes run-time fields, as a dump needs, while WriteData below leaves them out,
  // in the pages within the books as well.
  Json dump = TypeRegistry::WriteFields(type, shelf);
  EXPECT_EQ(dump["books"][0]["borrowed"], true);
  EXPECT_EQ(dump["books"][0]["pages"][1]["readCount"], 5);
  Json data = TypeRegistry::WriteData(type, shelf);
  EXPECT_FALSE(data["books"][0].contains("borrowed"));
  EXPECT_FALSE(data["books"][0]["pages"][1].contains("readCount"));
  EXPECT_EQ(data["books"][0]["pages"][1]["number"], 2);
  // Dumps once more after WriteData, as leaving the run-time fields out must hold for that one
  // call and not for later dumps.
  EXPECT_TRUE(TypeRegistry::WriteFields(type, shelf)["books"][0].contains("borrowed")) << "the dump still has them";

  Forget();
  shelf = Load();
  EXPECT_FALSE(shelf->books[0].borrowed) << "reset when the asset is loaded again";
  EXPECT_EQ(shelf->books[0].pages[1].readCount, 0);

  Forget();
  // A run-time field in a data file is an error and not skipped, so a value that would have no
  // effect cannot go unnoticed.
  WriteAsset("data/shelf.json", R"({"type": "Shelf", "books": [{"title": "Sea", "borrowed": true}]})");
  try {
    Load();
    ADD_FAILURE() << "a run-time field in data loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("/books/0/borrowed: expected a field read from data"), std::string::npos)
        << e.what();
  }
}

}  // namespace
