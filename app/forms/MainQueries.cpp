// Query helpers shared by the main window's pages.
#include "app/forms/MainQueries.h"

#include "app/SQLData.h"
#include "db/ADODB.h"
#include "db/Fields.h"
#include "db/SqlText.h"
#include "rtl/StringList.h"

namespace vt {

// The query is closed before its lines change so that Open runs the new text; lines are replaced
// in the order given, so a line listed twice keeps its last text.
void SetLinesAndOpen(TADOQuery* query, std::initializer_list<LineText> lines) {
  query->Close();
  for (const auto& [line, text] : lines) query->SQL()->SetStrings(line, text);
  query->Open();
}

void FetchAll(TDataSet* dataSet) {
  // On an empty dataset nothing moves; otherwise Last reads every row and First returns to the
  // top.
  if (dataSet->IsEmpty()) return;
  dataSet->Last();
  dataSet->First();
}

void Reopen(TDataSet* dataSet, bool fetchAll) {
  dataSet->Close();
  dataSet->Open();
  if (fetchAll) FetchAll(dataSet);
}

bool ReopenOnSameRow(TDataSet* dataSet) {
  // The bookmark is taken before Reopen, which leaves the dataset on its first row; when the row
  // is gone the dataset stays there.
  const TBookmark bookmark = dataSet->GetBookmark();
  Reopen(dataSet);
  if (!dataSet->BookmarkValid(bookmark)) return false;
  dataSet->GotoBookmark(bookmark);
  return true;
}

void ShowMembersOf(TDataSet* table, TADOQuery* members, const String& sessionLine, const String& keyLine,
                   const char* key) {
  if (SQLDataModule->qSessions->IsEmpty() || table->IsEmpty()) {
    members->Close();
    return;
  }
  SetLinesAndOpen(members, {{3, sessionLine + CurrentSessionId()}, {2, keyLine + KeyText(table, key)}});
}

void PostOrGiveUp(TDataSet* dataSet) {
  try {
    dataSet->Post();
  } catch (...) {
    // Cancel drops the pending insert or edit before the error is rethrown.
    dataSet->Cancel();
    throw;
  }
}

void PostChange(TDataSet* dataSet, const std::function<void()>& change) {
  try {
    dataSet->Edit();
    change();
    PostOrGiveUp(dataSet);
  } catch (...) {
    // The result of ReopenOnSameRow is ignored here and below; the original error still
    // propagates.
    ReopenOnSameRow(dataSet);
    throw;
  }
  ReopenOnSameRow(dataSet);
}

void PostText(TDataSet* dataSet, const char* column, const String& text) {
  PostChange(dataSet, [&] { dataSet->FieldByName(column)->SetAsString(text); });
}

void RefuseDeletedRow(const String& what) {
  throw EDatabaseError("This " + what + " was deleted by another user: nothing was saved.");
}

bool RowExists(const char* table, const String& where, const std::vector<Variant>& values) {
  return SQLDataModule->dbVantrelADO->HasRows(String("SELECT 1 FROM ") + table + " WHERE " + where, values);
}

void RequireRow(const char* table, const String& where, const std::vector<Variant>& values, const String& what) {
  if (!RowExists(table, where, values)) RefuseDeletedRow(what);
}

void RequireSession(const String& sessionId) {
  // StrToInt raises on non-numeric text before any query is run.
  RequireRow("Sessions", "SessionID = ?", {StrToInt(sessionId)}, CompanyWord("Sessions", "Session"));
}

void RequireLeague(const String& sessionId, const String& leagueName) {
  // The session is checked first, so a deleted session is reported with the session word rather
  // than the league word.
  RequireSession(sessionId);
  RequireRow("Leagues", "SessionID = ? AND LeagueName = ?", {StrToInt(sessionId), leagueName},
             CompanyWord("AgeGroups", "League"));
}

String KeyText(TDataSet* dataSet, const char* key) { return IntToStr(dataSet->FieldByName(key)->AsInteger()); }

String CurrentSessionId() { return KeyText(SQLDataModule->qSessions, "SessionID"); }

String CompanyText(const char* column) { return SQLDataModule->qCoSYS->FieldByName(column)->AsString(); }

String CompanyWord(const char* column, const String& fallback) {
  const String word = CompanyText(column);
  // An empty column gives the fallback: CompanyWord("Sessions", "Session") returns "Session".
  return word.empty() ? fallback : word;
}

}  // namespace vt
