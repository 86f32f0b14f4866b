#pragma once

// The tables and columns the program relies on, with a foreign key on the herb rows and the
// favourites so that enforcement shows. Shared by the test fixtures and the search fuzzer,
// so that both exercise the same file.
namespace lumora::test {

inline constexpr const char* SchemaSql = R"(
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
