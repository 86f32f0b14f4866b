#pragma once

#include "data/FormulaSchemaSql.h"

namespace lumora::test {

// The formula file's own schema (data/FormulaSchema.sql), shared by the test fixtures and the
// search fuzzer so that both exercise the file lumora-db writes.
inline constexpr const char* SchemaSql = kFormulaSchemaSql;

// A file another tool made: the same tables and columns, in another order and without the
// builder's constraints, so that it can hold NULLs, BLOBs, numbers and ids out of range. The
// robustness tests fill it with what the program must survive.
inline constexpr const char* ForeignSchemaSql = R"(
create table recipe(id integer primary key, name text, source text, effect text,
    ingredients text, preparation text, usage text, caution text, initials text,
    search_text text);
create table recipe_detail(id integer primary key, recipe_id integer references recipe(id),
    herb text, dose text, remark text, herb_initials text);
create table favorite(id integer primary key, recipe_id integer references recipe(id),
    note text not null, created_at text);
create table search_history(id integer primary key autoincrement, keyword text,
    scope integer, hit_count integer, searched_at text);
create table meta(key text primary key, value);
)";

} // namespace lumora::test
