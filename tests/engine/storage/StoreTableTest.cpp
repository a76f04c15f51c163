// The store's own tables: rows appended by a record update reach the file in the
// transaction of its keys (both or neither), are read back by query, and link to each
// other; a query naming anything but a column is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::CellValue;
using engine::PlayerPrefs;
using engine::TableQuery;
using engine::TableRow;
using engine::TableSchema;

constexpr TableSchema RUNS{"runs", "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, points INTEGER"};
constexpr TableSchema NOTES{"notes", "run_id INTEGER NOT NULL, note TEXT"};
// Two columns declared, three values given: the insert fails.
constexpr TableSchema BROKEN{"broken", "a INTEGER, b INTEGER"};

class StoreTableTest : public storagetest::PrefsTest {};

engine::PrefsUpdate AddRun(const std::string& name, int points, const std::string& note) {
  return [=](engine::PrefsEdit& edit) {
    edit.SetInt("LastPoints", points);
    edit.AppendRow(TableRow{&RUNS, {CellValue(), CellValue(name), CellValue(std::int64_t{points})}});
    edit.AppendRow(TableRow{&NOTES, {CellValue(engine::LastRowId{}), CellValue(note)}});
  };
}

TableQuery Columns(std::vector<std::string> columns) {
  TableQuery q;
  q.columns = std::move(columns);
  return q;
}

TEST_F(StoreTableTest, RowsReachTheFileWithTheKeysAndAreReadByQuery) {
  Open();
  // Before the first row the table does not exist: no rows, no failure.
  auto before = PlayerPrefs::QueryTable(RUNS, Columns({"id"}));
  ASSERT_TRUE(before.ok()) << before.error();
  EXPECT_TRUE(before->empty());

  PlayerPrefs::Update(AddRun("a", 10, "first"));
  PlayerPrefs::Update(AddRun("b", 30, "second"));
  PlayerPrefs::Update(AddRun("a", 20, "third"));
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("LastPoints"), 20);

  TableQuery q = Columns({"id", "points"});
  q.whereColumn = "name";
  q.equals = std::string("a");
  auto a = PlayerPrefs::QueryTable(RUNS, q);
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_EQ(a->size(), 2u);
  EXPECT_EQ(std::get<std::int64_t>((a.value())[0][1]), 10);
  EXPECT_EQ(std::get<std::int64_t>((a.value())[1][1]), 20);

  TableQuery page = Columns({"points"});
  page.orderBy = "points";
  page.descending = true;
  page.limit = 1;
  page.offset = 1;
  auto second = PlayerPrefs::QueryTable(RUNS, page);
  ASSERT_TRUE(second.ok());
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ(std::get<std::int64_t>((second.value())[0][0]), 20);

  // Each note carries the id of the run appended just before it.
  TableQuery note = Columns({"note"});
  note.whereColumn = "run_id";
  note.equals = std::get<std::int64_t>((a.value())[1][0]);
  auto third = PlayerPrefs::QueryTable(NOTES, note);
  ASSERT_TRUE(third.ok());
  ASSERT_EQ(third->size(), 1u);
  EXPECT_EQ(std::get<std::string>((third.value())[0][0]), "third");
}

TEST_F(StoreTableTest, ARowThatCannotBeWrittenTakesTheUpdatesKeysWithItOutOfTheFile) {
  Open();
  engine::LogCapture log;
  PlayerPrefs::Update([](engine::PrefsEdit& edit) {
    edit.SetInt("Kept", 1);
    edit.AppendRow(TableRow{&RUNS, {CellValue(), CellValue(std::string("x")), CellValue(std::int64_t{1})}});
    edit.AppendRow(TableRow{&BROKEN, {CellValue(std::int64_t{1}), CellValue(std::int64_t{2}), CellValue()}});
  });
  EXPECT_FALSE(PlayerPrefs::WaitForWrites().ok());
  EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);  // in memory the game goes on with it
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
  Open();
  EXPECT_FALSE(PlayerPrefs::HasKey("Kept"));
  auto runs = PlayerPrefs::QueryTable(RUNS, Columns({"id"}));
  ASSERT_TRUE(runs.ok());
  EXPECT_TRUE(runs->empty());
}

TEST_F(StoreTableTest, AQueryNamingAnythingButAColumnIsRefused) {
  Open();
  PlayerPrefs::Update(AddRun("a", 1, "n"));
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  for (const char* bad : {"points; DROP TABLE runs", "points --", "", "1points", "name)"}) {
    TableQuery q = Columns({bad});
    EXPECT_FALSE(PlayerPrefs::QueryTable(RUNS, q).ok()) << bad;
    TableQuery w = Columns({"id"});
    w.whereColumn = bad;
    if (*bad) {
      EXPECT_FALSE(PlayerPrefs::QueryTable(RUNS, w).ok()) << bad;
    }
    TableQuery o = Columns({"id"});
    o.orderBy = bad;
    if (*bad) {
      EXPECT_FALSE(PlayerPrefs::QueryTable(RUNS, o).ok()) << bad;
    }
  }
  // A value is bound, never spliced in: quotes in it are only text.
  TableQuery q = Columns({"id"});
  q.whereColumn = "name";
  q.equals = std::string("a' OR '1'='1");
  auto none = PlayerPrefs::QueryTable(RUNS, q);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(PlayerPrefs::QueryTable(RUNS, Columns({"id"}))->size(), 1u);
}

}  // namespace
