#pragma once

struct sqlite3;

namespace lumora::search_aid {

// Derived data that lumora-db writes beside the formulas so that a search can take a faster
// statement. Nothing depends on it for correctness: a file without it, or whose formula
// tables another tool has changed since, is searched with the plain statements.
//
// The meta row says that every text of recipe and recipe_detail was well-formed UTF-8
// when the file was built, that every initials text was ASCII, and that recipe.herb_text,
// the name chunks and the covering indexes of the search are current. The triggers delete
// the row on any change to those tables, whatever program makes it; a file whose triggers
// are missing or altered is treated as changed.
inline constexpr const char* MetaKey = "search_aid";
inline constexpr const char* MetaValue = "3";

// recipe.herb_text: every herb name and herb initials of the formula, each followed by
// this byte, so that a keyword without it can match inside one of them only.
inline constexpr char HerbSeparator = '\x1F';

// The names of the formulas in id order, NameChunkSize at a time, each up to its first NUL
// byte (where LIKE stops reading it) and followed by the separator: a pattern that starts
// and ends with "%" matches a chunk whenever it matches one of its names, as the chunk holds
// each name, and the engine reads a well-formed name within it as it reads the name alone.
// So one LIKE over a chunk rules out all its names at once; a chunk that matches only across
// two names merely costs a look at them. A formula deleted since leaves its name behind,
// which can only make a chunk match for nothing.
inline constexpr const char* NameChunkTable =
    "create table name_chunk (last_id integer primary key, first_id integer not null, "
    "names text not null)";
inline constexpr int NameChunkSize = 64;
inline constexpr char NameSeparator = '\x1F';

// As SQLite keeps them in sqlite_master (it upper-cases the leading two words).
inline constexpr const char* Triggers[] = {
    "CREATE TRIGGER search_aid_recipe_insert after insert on recipe begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_recipe_update after update on recipe begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_detail_insert after insert on recipe_detail begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_detail_update after update on recipe_detail begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_detail_delete after delete on recipe_detail begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_chunk_insert after insert on name_chunk begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_chunk_update after update on name_chunk begin "
    "delete from meta where key = 'search_aid'; end",
    "CREATE TRIGGER search_aid_chunk_delete after delete on name_chunk begin "
    "delete from meta where key = 'search_aid'; end",
};

// True when the file carries the meta row and all the triggers unchanged. Never throws: a
// file where the question cannot be asked has no aid.
bool IsCurrent(sqlite3* db) noexcept;

// The same question as an SQL expression, true when the aid is current: a statement that
// asks it reads the answer in the same transaction as its data.
const char* CurrentCondition();

} // namespace lumora::search_aid
