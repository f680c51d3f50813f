/*
 * Creates the archive tables and their indexes when any of them is missing. schemaComplete counts
 * the six named relations in the current schema. createSchema checks this once without locks; if
 * the schema is incomplete, it checks again under a transaction-scoped advisory lock before
 * running every statement of kSchema in order.
 */
#include "archive/Schema.h"

namespace archive {

namespace {

// Run in this order: day_class refers to day_sent, so day_sent must exist first.
constexpr const char* kSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS carcass (
        station        text NOT NULL,
        slaughter_date date NOT NULL,
        vagsorsz       integer NOT NULL,
        vagdat         text NOT NULL,
        hasitottsuly   double precision,
        szalonna       double precision,
        karajizom      double precision,
        szinhus_sz     double precision,
        europ          text NOT NULL,
        minidopont     text NOT NULL,
        minengsz       text NOT NULL,
        vhtenykod      text NOT NULL,
        PRIMARY KEY (station, slaughter_date, vagsorsz)))",
    "CREATE INDEX IF NOT EXISTS carcass_by_date ON carcass (slaughter_date)",
    R"(CREATE TABLE IF NOT EXISTS day_sent (
        station        text NOT NULL,
        slaughter_date date NOT NULL,
        row_count      integer NOT NULL,
        content_hash   text NOT NULL,
        sent_at        timestamptz NOT NULL DEFAULT now(),
        weight_count   integer NOT NULL, weight_sum double precision NOT NULL,
        weight_min     double precision, weight_max double precision,
        lean_count     integer NOT NULL, lean_sum double precision NOT NULL,
        lean_min       double precision, lean_max double precision,
        backfat_count  integer NOT NULL, backfat_sum double precision NOT NULL,
        backfat_min    double precision, backfat_max double precision,
        loin_count     integer NOT NULL, loin_sum double precision NOT NULL,
        loin_min       double precision, loin_max double precision,
        PRIMARY KEY (station, slaughter_date)))",
    "CREATE INDEX IF NOT EXISTS day_sent_by_date ON day_sent (slaughter_date)",
    R"(CREATE TABLE IF NOT EXISTS day_class (
        station        text NOT NULL,
        slaughter_date date NOT NULL,
        europ          text NOT NULL,
        carcasses      integer NOT NULL,
        PRIMARY KEY (station, slaughter_date, europ),
        FOREIGN KEY (station, slaughter_date) REFERENCES day_sent ON DELETE CASCADE))",
    "CREATE INDEX IF NOT EXISTS day_class_by_date ON day_class (slaughter_date)",
};

// A PostgreSQL array literal, passed as one text parameter and cast to text[] in the query; it
// must name exactly the relations kSchema creates.
constexpr const char* kRelations = "{carcass,carcass_by_date,day_sent,day_sent_by_date,"
                                   "day_class,day_class_by_date}";
// Must equal the number of names in kRelations; a partial schema gives a lower count and is
// completed.
constexpr long long kRelationCount = 6;

bool schemaComplete(Connection& connection) {
    return connection
               .exec("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                     "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND "
                     "c.relname = ANY ($1::text[])",
                     {kRelations})
               .integer(0, 0) == kRelationCount;
}

} // namespace

void createSchema(Connection& connection) {
    // Even "IF NOT EXISTS" locks the tables it finds, and that could deadlock with another
    // station's send; a complete schema is therefore left alone.
    if (schemaComplete(connection))
        return;
    Transaction transaction(connection);
    // Two first starts at once would both try to create the same tables; the lock makes the
    // second wait and then find them.
    connection.exec("SELECT pg_advisory_xact_lock(hashtext('di300 archive schema'))");
    // Checked again under the lock, because another process may have finished while this one
    // waited. Every statement uses IF NOT EXISTS, so a partial schema is completed without
    // touching what already exists.
    if (!schemaComplete(connection))
        for (const char* statement : kSchema)
            connection.exec(statement);
    // Committing releases the advisory lock, since it is transaction-scoped.
    transaction.commit();
}

} // namespace archive
