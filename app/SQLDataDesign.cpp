// The stored design of the data module: its connection, datasets with their numbered SQL lines
// and cursors, master/detail links, persistent field lists and data sources, created in order
// while the module is loading, then finished with Loaded as a streamed design would be.
#include <initializer_list>
#include <span>
#include <string_view>

#include "app/RoomPlaces.h"
#include "app/SQLData.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "schema/CampSchema.h"

namespace {

// A column as the persistent field lists declare it.
struct Column {
  // Field name given to the created field; ColumnNamed matches it exactly against the part after
  // the dot.
  const char* name;
  TFieldType type;
  // Zero means the field keeps its own default size, because AddField calls SetSize only for a
  // positive value. For example, MiddleInitial gets 1 and CamperID gets no size call.
  int size = 0;
  // Only kAge overrides this with fkCalculated; every other entry becomes a plain data field.
  TFieldKind kind = fkData;
};

// Listed in field order: qAttendees gets its persistent fields in exactly this sequence.
// ColumnNamed also searches this list for names beginning "Attendees.".
const Column kAttendees[] = {
    {"CamperID", ftAutoInc},
    {"LastName", ftWideString, 25},
    {"FirstName", ftWideString, 25},
    {"MiddleInitial", ftWideString, 1},
    {"SSN", ftWideString, 11},
    {"Address", ftWideString, 100},
    {"City", ftWideString, 50},
    {"State", ftWideString, 2},
    {"ZipCode", ftWideString, 12},
    {"Phone", ftWideString, 15},
    {"EmailAddress", ftWideString, 75},
    {"DOB", ftDateTime},
    {"Grade", ftInteger},
    {"School", ftWideString, 50},
    {"ShirtSize", ftWideString, 10},
    {"Height", ftWideString, 10},
    {"Weight", ftInteger},
    {"NormalPosition", ftWideString, 50},
    {"FatherSalutation", ftWideString, 15},
    {"FatherName", ftWideString, 100},
    {"FatherWorkPhone", ftWideString, 15},
    {"FatherEmailAddress", ftWideString, 75},
    {"FatherEmployer", ftWideString, 50},
    {"MotherSalutation", ftWideString, 15},
    {"MotherName", ftWideString, 100},
    {"MotherWorkPhone", ftWideString, 15},
    {"MotherEmailAddress", ftWideString, 75},
    {"MotherEmployer", ftWideString, 50},
    {"LivesWith", ftWideString, 100},
    {"EmergencySalutation", ftWideString, 15},
    {"EmergencyContact", ftWideString, 100},
    {"EmergencyPhone", ftWideString, 15},
    {"InsuranceCompany", ftWideString, 50},
    {"InsurancePolicyNumber", ftWideString, 50},
    {"TotalCharged", ftCurrency},
    {"TotalCredits", ftCurrency},
    {"BalanceDue", ftCurrency},
    {"ParentalReleaseOnFile", ftBoolean},
    {"DateOfParentalRelease", ftDateTime},
    {"ParentalReleaseByWhom", ftWideString, 100},
    {"DoctorReleaseOnFile", ftBoolean},
    {"DateOfDoctorRelease", ftDateTime},
    {"DoctorReleaseByWhom", ftWideString, 100},
    {"Allergies", ftBoolean},
    {"AllergicTo", ftWideString, 255},
    {"GlassesContacts", ftBoolean},
    {"KnownIllnessOneWeekDuration", ftWideString, 255},
    {"BirthDeformities", ftWideString, 255},
    {"MedicalConditionsBeingTreated", ftWideString, 255},
    {"PreExistingInjuriesBeingTreated", ftWideString, 255},
    {"FracturesDisibility", ftWideString, 255},
    {"MentalConvulsions", ftWideString, 255},
    {"League", ftWideString, 25},
    {"Comments", ftWideString, 255},
};

// Field order of qChaperones. ColumnNamed also searches this list for names beginning
// "Chaperones.".
const Column kChaperones[] = {
    {"ChaperoneID", ftAutoInc},
    {"FirstName", ftWideString, 25},
    {"LastName", ftWideString, 25},
    {"MiddleInitial", ftWideString, 1},
    {"SSN", ftWideString, 11},
    {"Address", ftWideString, 100},
    {"City", ftWideString, 50},
    {"State", ftWideString, 2},
    {"ZipCode", ftWideString, 12},
    {"Phone", ftWideString, 15},
    {"EmailAddress", ftWideString, 75},
    {"ShirtSize", ftWideString, 5},
    {"School", ftWideString, 50},
    {"SchoolPhone", ftWideString, 15},
    {"SchoolJob", ftWideString, 50},
    {"TotalOwed", ftCurrency},
    {"TotalPaid", ftCurrency},
    {"BalanceOwed", ftCurrency},
    {"SalaryPerSession", ftFloat},
};

// Field order of qSessions. The SQL lines of qSessions select every column, so these fields cover
// the whole row.
const Column kSessions[] = {
    {"SessionID", ftAutoInc},
    {"Description", ftWideString, 50},
    {"BeginDate", ftDateTime},
    {"EndDate", ftDateTime},
    {"BeginTime", ftWideString, 10},
    {"EndTime", ftWideString, 10},
    {"CheckInDate", ftDateTime},
    {"CheckInTime", ftWideString, 10},
    {"CheckOutDate", ftDateTime},
    {"CheckOutTime", ftWideString, 10},
    {"Location", ftWideString, 50},
    {"LocationAddress", ftWideString, 50},
    {"LocationCity", ftWideString, 50},
    {"LocationState", ftWideString, 50},
    {"LocationZip", ftWideString, 15},
    {"TotalCost", ftCurrency},
    {"DepositAmount", ftCurrency},
    {"BalanceDueDate", ftDateTime},
    {"TeamCamp", ftBoolean},
    {"Comments", ftWideString, 255},
    {"SessionActive", ftBoolean},
};

// Not listed in kTables, so these columns can only be added whole through the span overload of
// Fields, never by an "AttendeeTrx." name.
const Column kAttendeeTrx[] = {
    {"PaymentID", ftAutoInc}, {"CamperID", ftInteger},    {"SessionID", ftInteger},
    {"AmountPaid", ftCurrency}, {"CheckNo", ftWideString, 255}, {"DatePaid", ftDateTime},
};

// Like kAttendeeTrx, reachable only as a whole list; here CheckNo comes after DatePaid and has
// size 25.
const Column kChaperoneTrx[] = {
    {"PaymentID", ftAutoInc}, {"ChaperoneID", ftInteger}, {"SessionID", ftInteger},
    {"AmountPaid", ftCurrency}, {"DatePaid", ftDateTime}, {"CheckNo", ftWideString, 25},
};

// Used only through "AttendeeSession." names in the room and team field lists; no dataset receives
// the whole list.
const Column kAttendeeSession[] = {
    {"SessionID", ftInteger},         {"CamperID", ftInteger},   {"SessionType", ftWideString, 1},
    {"AttendeeRequestID", ftInteger}, {"TeammateRequestID", ftInteger}, {"TotalCosts", ftCurrency},
    {"AmountPaid", ftCurrency},       {"BalanceDue", ftCurrency}, {"RoomID", ftInteger},
    {"TeamID", ftInteger},
};

// Used only through "ChaperoneSession." names, for tChaperoneSessions and the two chaperone room
// queries.
const Column kChaperoneSession[] = {
    {"SessionID", ftInteger},   {"ChaperoneID", ftInteger},  {"SessionType", ftWideString, 1},
    {"TotalFee", ftCurrency},   {"AmountPaid", ftCurrency},  {"BalanceOwed", ftCurrency},
    {"RoomID", ftInteger},
};

// Reached only by name; the room queries take PerRoomMaximum from it.
const Column kSessionSessionTypes[] = {
    {"SessionID", ftInteger},  {"Type", ftWideString, 1},    {"Description", ftWideString, 255},
    {"TotalCosts", ftCurrency}, {"DepositAmount", ftCurrency}, {"PerRoomMaximum", ftInteger},
};

// Not in kTables; it is added whole to tPayChaperones.
const Column kPayChaperones[] = {
    {"ChaperoneID", ftInteger}, {"SessionID", ftInteger}, {"Amount", ftCurrency},
};

// Pairs the part of a "Table.Column" name before the dot with the columns searched after it.
struct Table {
  const char* name;
  std::span<const Column> columns;
};

// The only tables ColumnNamed can search. A name whose table part is not one of these six ends in
// the EDatabaseError below.
const Table kTables[] = {
    {"Attendees", kAttendees},
    {"Chaperones", kChaperones},
    {"Sessions", kSessions},
    {"AttendeeSession", kAttendeeSession},
    {"ChaperoneSession", kChaperoneSession},
    {"SessionSessionTypes", kSessionSessionTypes},
};

// The calculated Age of the attendee queries, placed among their data fields.
const Column kAge = {"Age", ftInteger, 0, fkCalculated};

// A column named "Table.Column" (or the calculated "Age").
const Column& ColumnNamed(std::string_view name) {
  // Checked first because "Age" has no table part to split on.
  if (name == kAge.name) return kAge;
  // For "ChaperoneSession.RoomID", table becomes "ChaperoneSession" and column becomes "RoomID",
  // which starts one past the dot.
  std::string_view table = name.substr(0, name.find('.'));
  std::string_view column = name.substr(table.size() + 1);
  // Linear search; the first table and column whose names match exactly win, so the case of the
  // name matters.
  for (const Table& t : kTables)
    if (t.name == table)
      for (const Column& c : t.columns)
        if (c.name == column) return c;
  // Thrown while CreateDesign is still running, before any component has had Loaded called.
  throw EDatabaseError("No column " + String(name) + " in the design");
}

using FieldList = std::initializer_list<const char*>;

// Five of ChaperoneSession's seven columns. SessionType and RoomID get no persistent field on
// tChaperoneSessions.
const FieldList kChaperoneSessionsFields = {
    "ChaperoneSession.SessionID", "ChaperoneSession.ChaperoneID", "ChaperoneSession.TotalFee",
    "ChaperoneSession.AmountPaid", "ChaperoneSession.BalanceOwed"};

// Age sits between RoomID and SessionType. Its value comes from qAttendeesInRoomsCalcFields, which
// is wired up in CreateDesign.
const FieldList kAttendeesInRoomsFields = {
    "Attendees.LastName",          "Attendees.FirstName",
    "Attendees.DOB",               "Attendees.CamperID",
    "AttendeeSession.SessionID",   "AttendeeSession.AttendeeRequestID",
    "AttendeeSession.RoomID",      "Age",
    "AttendeeSession.SessionType", "SessionSessionTypes.PerRoomMaximum"};

// Same as the list above without SessionType and PerRoomMaximum, which qAttendeesAlreadyInRooms
// does not select.
const FieldList kAttendeesAlreadyInRoomsFields = {
    "Attendees.LastName",        "Attendees.FirstName",
    "Attendees.DOB",             "Attendees.CamperID",
    "AttendeeSession.SessionID", "AttendeeSession.AttendeeRequestID",
    "AttendeeSession.RoomID",    "Age"};

// Shared by qAttendeesInTeams and qAttendeesAlreadyInTeams. SessionSessionTypes.Type, which the
// first query selects, has no persistent field in either.
const FieldList kAttendeesInTeamsFields = {
    "Attendees.LastName",  "Attendees.FirstName",          "Attendees.NormalPosition",
    "Attendees.Grade",     "Attendees.DOB",                "Attendees.CamperID",
    "AttendeeSession.SessionID", "AttendeeSession.TeammateRequestID", "AttendeeSession.TeamID",
    "Age"};

// No Age column here, and the chaperone room queries get no OnCalcFields handler.
const FieldList kChaperonesInRoomsFields = {
    "Chaperones.LastName",          "Chaperones.FirstName",   "Chaperones.ChaperoneID",
    "ChaperoneSession.SessionID",   "ChaperoneSession.SessionType", "ChaperoneSession.RoomID",
    "SessionSessionTypes.PerRoomMaximum"};

// Only the five columns qChaperonesAlreadyInRooms selects.
const FieldList kChaperonesAlreadyInRoomsFields = {
    "Chaperones.LastName", "Chaperones.FirstName", "Chaperones.ChaperoneID",
    "ChaperoneSession.SessionID", "ChaperoneSession.RoomID"};

// Creation helpers bound to the module being designed.
class Designer {
public:
  // Keeps the module without owning it; every component made here is created with the module as
  // its owner.
  explicit Designer(TSQLDataModule* module) : module_(module) {}

  template <typename T>
  T* Make(const char* name) {
    // The module is passed as owner, so the created component is among those the final Loaded loop
    // in CreateDesign visits.
    T* component = new T(module_);
    // Marks the component as loading, as a streamed design would, until CreateDesign calls its
    // Loaded.
    component->SetComponentStateFlag(csLoading, true);
    component->SetName(name);
    return component;
  }

  // Each entry becomes one SQL line in the order given. Forms replace lines by index, so the
  // number and order of entries matter.
  TADOQuery* Query(const char* name, std::initializer_list<const char*> lines, TCursorType cursor) {
    TADOQuery* query = Make<TADOQuery>(name);
    // Reads module_->dbVantrelADO, so the connection must be created before any Query or Table
    // call.
    query->SetConnection(module_->dbVantrelADO);
    query->SetCursorType(cursor);
    for (const char* line : lines) query->SQL()->Add(line);
    return query;
  }

  // A scratch query: `count` empty lines for the caller to fill.
  TADOQuery* Scratch(const char* name, int count) {
    TADOQuery* query = Query(name, {}, ctKeyset);
    for (int i = 0; i < count; ++i) query->SQL()->Add("");
    return query;
  }

  // Same connection rule as Query; the table is named by its table name rather than by SQL.
  TADOTable* Table(const char* name, const char* tableName, TCursorType cursor) {
    TADOTable* table = Make<TADOTable>(name);
    table->SetConnection(module_->dbVantrelADO);
    table->SetCursorType(cursor);
    table->SetTableName(tableName);
    return table;
  }

  // Makes `table` a detail following the current row of `master` on `key`.
  void Follow(TADOTable* table, TDataSource* master, const char* key, bool indexed = true) {
    // The detail is ordered by the key before the master link is set; passing indexed=false leaves
    // any index field names unset.
    if (indexed) table->SetIndexFieldNames(key);
    table->SetMasterFields(key);
    // After this the detail shows only rows whose key equals the key of the master's current row.
    table->SetMasterSource(master);
  }

  // Every column of a table, in order.
  void Fields(TDataSet* dataSet, std::span<const Column> columns) {
    // Fields are appended in span order, which becomes the dataset's field order.
    for (const Column& column : columns) AddField(dataSet, column);
  }

  // The columns named "Table.Column", in the order given.
  void Fields(TDataSet* dataSet, FieldList names) {
    // Each name goes through ColumnNamed, so one unknown name throws partway through and leaves
    // the earlier fields already added.
    for (const char* name : names) AddField(dataSet, ColumnNamed(name));
  }

  TDataSource* Source(const char* name, TDataSet* dataSet) {
    TDataSource* source = Make<TDataSource>(name);
    source->SetDataSet(dataSet);
    return source;
  }

private:
  void AddField(TDataSet* dataSet, const Column& column) {
    // The column type picks the field class; the module is the owner.
    TField* field = vt::CreateField(column.type, module_);
    field->SetFieldName(column.name);
    // Size is set only for positive sizes (see Column::size).
    if (column.size > 0) field->SetSize(column.size);
    field->SetFieldKind(column.kind);
    // Attached to the dataset last, after name, size and kind are all set.
    field->SetDataSet(dataSet);
  }

  TSQLDataModule* module_;
};

}  // namespace

// Builds every component in a fixed order: connection, datasets, data sources, master/detail
// links, persistent fields, event handlers, then Loaded.
void TSQLDataModule::CreateDesign() {
  // The module itself stays in the loading state until the Loaded call at the end of this method.
  SetComponentStateFlag(csLoading, true);
  Designer d(this);

  // Created first because every Table and Query call reads this pointer.
  dbVantrelADO = d.Make<TADOConnection>("dbVantrelADO");
  dbVantrelADO->SetLoginPrompt(false);
  // The connection is given the camp schema's table script.
  dbVantrelADO->SetExpectedTables(vt::CampTablesScript());

  tZipCodes = d.Table("tZipCodes", "ZipCodes", ctStatic);
  qCoSYS = d.Query("qCoSYS", {"Select * From CoSys"}, ctStatic);
  tShirtSizes = d.Table("tShirtSizes", "ShirtSize", ctStatic);
  tPositions = d.Table("tPositions", "Positions", ctKeyset);
  tDefaultLeagues = d.Table("tDefaultLeagues", "DefaultLeagues", ctStatic);
  tSessionTypes = d.Table("tSessionTypes", "SessionType", ctStatic);
  qAttendees = d.Query("qAttendees", {"Select * From Attendees", "", "ORDER BY LastName, FirstName"},
                       ctStatic);
  qChaperones = d.Query("qChaperones",
                        {"Select * From Chaperones", "", "ORDER BY LastName, FirstName"}, ctStatic);
  qSessions = d.Query("qSessions",
                      {"Select * From Sessions", "WHERE SessionActive = true", "", "ORDER BY SessionID"},
                      ctStatic);
  tLeagues = d.Table("tLeagues", "Leagues", ctStatic);
  tAttendeeTrx = d.Table("tAttendeeTrx", "AttendeeTrx", ctKeyset);
  tChaperoneTrx = d.Table("tChaperoneTrx", "ChaperoneTrx", ctStatic);
  qAttendeesOnSpot = d.Query(
      "qAttendeesOnSpot",
      {"SELECT AttendeeSession.CamperID, Sessions.SessionID, AttendeeSession.SessionType, "
       "Sessions.Description, Teams.LeagueName, Teams.TeamName, Sessions.SessionActive",
       "FROM (Sessions INNER JOIN (Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = "
       "AttendeeSession.CamperID) ON Sessions.SessionID = AttendeeSession.SessionID) LEFT JOIN Teams "
       "ON (Teams.TeamID = AttendeeSession.TeamID) AND (Sessions.SessionID = Teams.SessionID)",
       "WHERE AttendeeSession.CamperID= 1  ",
       "AND Sessions.SessionActive = -1"},
      ctStatic);
  qAttendeeSession = d.Query(
      "qAttendeeSession",
      {"SELECT Attendees.CamperID, AttendeeSession.SessionID, AttendeeSession.SessionType, "
       "Sessions.Description, Sessions.SessionActive",
       "FROM Sessions INNER JOIN (Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = "
       "AttendeeSession.CamperID) ON Sessions.SessionID = AttendeeSession.SessionID",
       "WHERE (((Sessions.SessionActive)=-1))",
       "AND Attendees.CamperID = 1"},
      ctStatic);
  qChaperoneSession = d.Query(
      "qChaperoneSession",
      {"SELECT Chaperones.ChaperoneID, ChaperoneSession.SessionID, ChaperoneSession.SessionType , "
       "Sessions.Description, Sessions.SessionActive, Sessions.EndDate",
       "FROM Sessions INNER JOIN (Chaperones INNER JOIN ChaperoneSession ON Chaperones.ChaperoneID = "
       "ChaperoneSession.ChaperoneID) ON Sessions.SessionID = ChaperoneSession.SessionID",
       "WHERE (((Sessions.SessionActive)=-1))",
       "AND Chaperones.ChaperoneID = 1"},
      ctStatic);
  tChaperoneSessions = d.Table("tChaperoneSessions", "ChaperoneSession", ctStatic);
  tPayChaperones = d.Table("tPayChaperones", "PayChaperones", ctStatic);
  // Unlike the other room and team queries, this one also sorts by the request id, descending, and
  // then by DOB.
  qAttendeesInRooms = d.Query(
      "qAttendeesInRooms",
      {"SELECT Attendees.LastName, Attendees.FirstName, Attendees.DOB, Attendees.CamperID, "
       "AttendeeSession.SessionID, AttendeeSession.SessionType, AttendeeSession.AttendeeRequestID, "
       "AttendeeSession.RoomID, SessionSessionTypes.PerRoomMaximum",
       "FROM Attendees INNER JOIN (AttendeeSession INNER JOIN SessionSessionTypes ON "
       "(AttendeeSession.SessionID = SessionSessionTypes.SessionID) AND (AttendeeSession.SessionType "
       "= SessionSessionTypes.Type)) ON Attendees.CamperID = AttendeeSession.CamperID",
       "WHERE AttendeeSession.SessionID=8",
       "AND AttendeeSession.RoomID Is Null AND SessionSessionTypes.PerRoomMaximum<>0 ",
       "ORDER BY AttendeeSession.AttendeeRequestID DESC , Attendees.DOB"},
      ctStatic);
  qAttendeesAlreadyInRooms = d.Query(
      "qAttendeesAlreadyInRooms",
      {"SELECT Attendees.LastName, Attendees.FirstName, Attendees.DOB, Attendees.CamperID, "
       "AttendeeSession.SessionID, AttendeeSession.AttendeeRequestID, AttendeeSession.RoomID",
       "FROM Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = AttendeeSession.CamperID",
       "WHERE AttendeeSession.RoomID Is Null",
       "AND  AttendeeSession.SessionID=2 ",
       "ORDER BY AttendeeRequestID Desc, DOB"},
      ctStatic);
  qAttendeesInTeams = d.Query(
      "qAttendeesInTeams",
      {"SELECT Attendees.LastName, Attendees.FirstName, Attendees.NormalPosition, Attendees.Grade, "
       "Attendees.DOB, Attendees.CamperID, AttendeeSession.SessionID, "
       "AttendeeSession.TeammateRequestID, AttendeeSession.TeamID, SessionSessionTypes.Type",
       "FROM (Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = AttendeeSession.CamperID) "
       "INNER JOIN SessionSessionTypes ON AttendeeSession.SessionID = SessionSessionTypes.SessionID "
       "AND AttendeeSession.SessionType = SessionSessionTypes.Type",
       "WHERE AttendeeSession.TeamID Is Null",
       "AND AttendeeSession.SessionID=8",
       "ORDER BY Attendees.DOB"},
      ctStatic);
  qAttendeesAlreadyInTeams = d.Query(
      "qAttendeesAlreadyInTeams",
      {"SELECT Attendees.LastName, Attendees.FirstName, Attendees.NormalPosition, Attendees.Grade,  "
       "Attendees.DOB, Attendees.CamperID, AttendeeSession.SessionID, "
       "AttendeeSession.TeammateRequestID, AttendeeSession.TeamID",
       "FROM Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = AttendeeSession.CamperID",
       "WHERE AttendeeSession.TeamID Is Null",
       "AND  AttendeeSession.SessionID=2 ",
       "ORDER BY DOB"},
      ctStatic);
  qChaperonesInRooms = d.Query(
      "qChaperonesInRooms",
      {"SELECT Chaperones.LastName, Chaperones.FirstName, Chaperones.ChaperoneID, "
       "ChaperoneSession.SessionID, ChaperoneSession.SessionType,  ChaperoneSession.RoomID, "
       "SessionSessionTypes.PerRoomMaximum",
       "FROM Chaperones INNER JOIN (ChaperoneSession INNER JOIN SessionSessionTypes ON "
       "(ChaperoneSession.SessionID = SessionSessionTypes.SessionID) AND (ChaperoneSession.SessionType "
       "= SessionSessionTypes.Type)) ON Chaperones.ChaperoneID = ChaperoneSession.ChaperoneID",
       "WHERE ChaperoneSession.SessionID=8",
       "AND ChaperoneSession.RoomID Is Null AND SessionSessionTypes.PerRoomMaximum<>0 "},
      ctStatic);
  qChaperonesAlreadyInRooms = d.Query(
      "qChaperonesAlreadyInRooms",
      {"SELECT Chaperones.LastName, Chaperones.FirstName, Chaperones.ChaperoneID, "
       "ChaperoneSession.SessionID, ChaperoneSession.RoomID",
       "FROM Chaperones INNER JOIN ChaperoneSession ON Chaperones.ChaperoneID = "
       "ChaperoneSession.ChaperoneID",
       "WHERE ChaperoneSession.RoomID Is Null",
       "AND  ChaperoneSession.SessionID=2 "},
      ctStatic);
  // Four empty lines and a keyset cursor, left for callers to fill.
  qMisc = d.Scratch("qMisc", 4);
  // Nine lines: SELECT, FROM and WHERE, then six empty lines at indices 3 to 8.
  qMisc2 = d.Query(
      "qMisc2",
      {"SELECT Chaperones.ChaperoneID, ChaperoneSession.BalanceOwed, ChaperoneSession.SessionID, "
       "Sessions.EndDate, ChaperoneSession.SessionType, Sessions.Description, Sessions.SessionActive",
       "FROM Sessions INNER JOIN (Chaperones INNER JOIN ChaperoneSession ON Chaperones.ChaperoneID = "
       "ChaperoneSession.ChaperoneID) ON Sessions.SessionID = ChaperoneSession.SessionID",
       "WHERE Chaperones.ChaperoneID = 1 AND Sessions.EndDate <= '05/28/2003'",
       "", "", "", "", "", ""},
      ctKeyset);
  qMisc3 = d.Query(
      "qMisc3",
      {"SELECT Attendees.CamperID, Attendees.LastName, Attendees.FirstName, AttendeeSession.SessionID",
       "FROM Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = AttendeeSession.CamperID",
       "WHERE AttendeeSession.SessionID = 2"},
      ctKeyset);
  qMisc4 = d.Query(
      "qMisc4",
      {"SELECT Chaperones.ChaperoneID, Chaperones.FirstName, Chaperones.LastName, "
       "ChaperoneSession.SessionID",
       "FROM Chaperones INNER JOIN ChaperoneSession ON Chaperones.ChaperoneID = "
       "ChaperoneSession.ChaperoneID",
       "WHERE ChaperoneSession.SessionID = 2"},
      ctKeyset);
  // One empty line each for qMisc5 and qMisc6.
  qMisc5 = d.Scratch("qMisc5", 1);
  qMisc6 = d.Scratch("qMisc6", 1);
  tRooms = d.Table("tRooms", "Rooms", ctStatic);
  // The filter text starts empty while filtering is on; the rows are also limited by the SessionID
  // master link set below.
  tRooms->SetFilter("");
  tRooms->SetFiltered(true);
  qRooms = d.Query("qRooms", {"Select * From Rooms", "", ""}, ctStatic);
  tTeams = d.Table("tTeams", "Teams", ctStatic);
  tSessionSessionTypes = d.Table("tSessionSessionTypes", "SessionSessionTypes", ctStatic);
  tCRooms = d.Table("tCRooms", "CoachesRooms", ctStatic);
  tCRooms->SetFilter("");
  tCRooms->SetFiltered(true);
  qCRooms = d.Query("qCRooms", {"Select * From CoachesRooms", "", ""}, ctStatic);

  // Sources come after all the datasets, because each needs its dataset, and before the links,
  // which need the sources.
  dsAttendees = d.Source("dsAttendees", qAttendees);
  dsCoSYS = d.Source("dsCoSYS", qCoSYS);
  dsAttendeeTrx = d.Source("dsAttendeeTrx", tAttendeeTrx);
  dsChaperoneTrx = d.Source("dsChaperoneTrx", tChaperoneTrx);
  dsChaperones = d.Source("dsChaperones", qChaperones);
  dsSessions = d.Source("dsSessions", qSessions);
  dsLeagues = d.Source("dsLeagues", tLeagues);
  dsPositions = d.Source("dsPositions", tPositions);
  dsShirtSizes = d.Source("dsShirtSizes", tShirtSizes);
  dsAttendeeSession = d.Source("dsAttendeeSession", qAttendeeSession);
  dsDefaultLeagues = d.Source("dsDefaultLeagues", tDefaultLeagues);
  dsChaperoneSession = d.Source("dsChaperoneSession", qChaperoneSession);
  dsChaperoneSessions = d.Source("dsChaperoneSessions", tChaperoneSessions);
  dsPayChaperones = d.Source("dsPayChaperones", tPayChaperones);
  dsRooms = d.Source("dsRooms", qRooms);
  dstRooms = d.Source("dstRooms", tRooms);
  dsAttendeesInRooms = d.Source("dsAttendeesInRooms", qAttendeesInRooms);
  dsSessionTypes = d.Source("dsSessionTypes", tSessionTypes);
  dsAttendeesAlreadyInRooms = d.Source("dsAttendeesAlreadyInRooms", qAttendeesAlreadyInRooms);
  dsTeams = d.Source("dsTeams", tTeams);
  dsAttendeesInTeams = d.Source("dsAttendeesInTeams", qAttendeesInTeams);
  dsAttendeesAlreadyInTeams = d.Source("dsAttendeesAlreadyInTeams", qAttendeesAlreadyInTeams);
  dsAttendeesOnSpot = d.Source("dsAttendeesOnSpot", qAttendeesOnSpot);
  dsSessionSessionTypes = d.Source("dsSessionSessionTypes", tSessionSessionTypes);
  dstCRooms = d.Source("dstCRooms", tCRooms);
  dsCRooms = d.Source("dsCRooms", qCRooms);
  dsChaperonesInRooms = d.Source("dsChaperonesInRooms", qChaperonesInRooms);
  dsChaperonesAlreadyInRooms = d.Source("dsChaperonesAlreadyInRooms", qChaperonesAlreadyInRooms);

  // Master/detail links name data sources, which a streamed design resolves after reading.
  d.Follow(tLeagues, dsSessions, "SessionID");
  // Example: tAttendeeTrx shows only the rows whose CamperID equals the CamperID of the current
  // qAttendees row.
  d.Follow(tAttendeeTrx, dsAttendees, "CamperID");
  d.Follow(tChaperoneTrx, dsChaperones, "ChaperoneID");
  d.Follow(tChaperoneSessions, dsChaperones, "ChaperoneID");
  d.Follow(tPayChaperones, dsChaperones, "ChaperoneID");
  d.Follow(tRooms, dsSessions, "SessionID");
  d.Follow(tTeams, dsSessions, "SessionID");
  // The only link without index field names on the detail.
  d.Follow(tSessionSessionTypes, dsSessions, "SessionID", /*indexed=*/false);
  d.Follow(tCRooms, dsSessions, "SessionID");

  // Whole-table lists give the datasets every column of a table in declared order.
  d.Fields(qAttendees, kAttendees);
  d.Fields(qChaperones, kChaperones);
  d.Fields(qSessions, kSessions);
  d.Fields(tAttendeeTrx, kAttendeeTrx);
  d.Fields(tChaperoneTrx, kChaperoneTrx);
  // Named lists give only the columns listed; ChaperoneSession has no whole-table call of its own.
  d.Fields(tChaperoneSessions, kChaperoneSessionsFields);
  d.Fields(tPayChaperones, kPayChaperones);
  // These four attendee queries are the ones whose lists include the calculated Age.
  d.Fields(qAttendeesInRooms, kAttendeesInRoomsFields);
  d.Fields(qAttendeesAlreadyInRooms, kAttendeesAlreadyInRoomsFields);
  d.Fields(qAttendeesInTeams, kAttendeesInTeamsFields);
  // Uses the same list as qAttendeesInTeams.
  d.Fields(qAttendeesAlreadyInTeams, kAttendeesInTeamsFields);
  d.Fields(qChaperonesInRooms, kChaperonesInRoomsFields);
  d.Fields(qChaperonesAlreadyInRooms, kChaperonesAlreadyInRoomsFields);

  // Each handler captures this and forwards the dataset to the module's own calc method for that
  // query.
  qAttendeesInRooms->OnCalcFields = [this](TDataSet* s) { qAttendeesInRoomsCalcFields(s); };
  qAttendeesAlreadyInRooms->OnCalcFields = [this](TDataSet* s) {
    qAttendeesAlreadyInRoomsCalcFields(s);
  };
  qAttendeesInTeams->OnCalcFields = [this](TDataSet* s) { qAttendeesInTeamsCalcFields(s); };
  qAttendeesAlreadyInTeams->OnCalcFields = [this](TDataSet* s) {
    qAttendeesAlreadyInTeamsCalcFields(s);
  };

  // Whatever posts a room of the session editor's lists keeps its free places right.
  qRooms->BeforePost = [](TDataSet* s) { vt::KeepFreePlaces(s, vt::kAttendeeRooms); };
  qCRooms->BeforePost = [](TDataSet* s) { vt::KeepFreePlaces(s, vt::kChaperoneRooms); };

  // Finishes loading each component the module holds, in component order, now that all links and
  // fields exist.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
  // The module's own Loaded runs last, after every component has finished loading.
  Loaded();
}
