// Membership writes of the team page and the team builder, each in one transaction.
#include "app/forms/TeamMembership.h"

#include "app/SQLData.h"
#include "app/forms/MainQueries.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace vt {

namespace {

// Every statement here goes through the shared qMisc5 query: it is closed, its first SQL line is
// replaced, and it is executed. The returned count of affected rows becomes MoveToTeam's result.
int Run(const String& sql) {
  TADOQuery* scratch = SQLDataModule->qMisc5;
  scratch->Close();
  scratch->SQL()->SetStrings(0, sql);
  return scratch->ExecSQL();
}

// A team another copy of the program deleted, or one of another session, takes nobody.
void RequireTeamOfSession(const String& teamId, const String& sessionId) {
  // This query is separate from qMisc5 and uses the program's connection, so it sees the caller's
  // transaction.
  TADOQuery team(nullptr);
  team.SetConnection(SQLDataModule->dbVantrelADO);
  team.SQL()->Add("SELECT SessionID FROM Teams WHERE TeamID = " + teamId);
  team.Open();
  if (team.IsEmpty()) RefuseDeletedRow(CompanyWord("Teams", "Team"));
  if (team.FieldByName("SessionID")->AsString() != sessionId)
    throw Exception("This Team belongs to another Session: nobody was put on it.");
}

// An empty id becomes SQL Null: "" gives "SET TeamID = Null", and "7" gives "SET TeamID = 7".
String TeamValue(const String& teamId) { return teamId.empty() ? String("Null") : teamId; }

// A WHERE clause needs "Is Null", because "TeamID = Null" matches no row.
String OnTeam(const String& teamId) { return teamId.empty() ? String("TeamID Is Null") : "TeamID = " + teamId; }

int MoveWithoutCheck(const String& sessionId, const std::vector<int>& campers, const String& fromTeamId,
                     const String& toTeamId) {
  String list;
  // For example, campers {3, 8, 15} give "3, 8, 15".
  for (int camper : campers) list += (list.empty() ? "" : ", ") + IntToStr(camper);
  // The fromTeamId condition skips enrolments already moved elsewhere, so they are not counted.
  return Run("UPDATE AttendeeSession SET TeamID = " + TeamValue(toTeamId) + " WHERE SessionID = " + sessionId +
             " AND CamperID IN (" + list + ") AND " + OnTeam(fromTeamId));
}

}  // namespace

int MoveToTeam(const String& sessionId, const std::vector<int>& campers, const String& fromTeamId,
               const String& toTeamId) {
  // Returning early avoids an empty "IN ()" and a move onto the same team, and no transaction is
  // opened.
  if (campers.empty() || fromTeamId == toTeamId) return 0;
  Transaction transaction(SQLDataModule->dbVantrelADO);
  // The check runs before the update, so a refusal throws before anything is written or committed.
  if (!toTeamId.empty()) RequireTeamOfSession(toTeamId, sessionId);
  const int moved = MoveWithoutCheck(sessionId, campers, fromTeamId, toTeamId);
  transaction.Commit();
  return moved;
}

int JoinNewTeam(const String& sessionId, const std::vector<int>& campers, const String& newTeamId) {
  // A from-team of "" means only enrolments with no team join. There is no team check and no
  // transaction of its own.
  return campers.empty() ? 0 : MoveWithoutCheck(sessionId, campers, "", newTeamId);
}

void DeleteTeam(TDataSet* teams) {
  Transaction transaction(SQLDataModule->dbVantrelADO);
  // Members are cleared before the team row is deleted, inside the same transaction.
  Run("UPDATE AttendeeSession SET TeamID = Null WHERE TeamID = " + KeyText(teams, "TeamID"));
  teams->Delete();
  transaction.Commit();
}

void DeleteAllTeams(const String& sessionId) {
  Transaction transaction(SQLDataModule->dbVantrelADO);
  // This also clears enrolments of other sessions that point at one of this session's teams, so
  // none is left pointing at a deleted team.
  Run("UPDATE AttendeeSession SET TeamID = Null WHERE TeamID Is Not Null AND (SessionID = " + sessionId +
      " OR TeamID IN (SELECT TeamID FROM Teams WHERE SessionID = " + sessionId + "))");
  Run("DELETE FROM Teams WHERE SessionID = " + sessionId);
  transaction.Commit();
}

}  // namespace vt
