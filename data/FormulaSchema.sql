-- The tables and indexes of a formula file: what lumora-db writes and the program reads.
-- lumora-db creates the tables first and the indexes after the rows are in; the tests and
-- the end-to-end scripts make their small files from this same text. The program itself
-- also reads files other tools made, which may lack a constraint, an index or a column it
-- never asks for.
--
-- Text columns default to the empty text, as the program shows a missing text: a row added
-- by hand or by another tool with only some columns still reads as the builder's rows do.
--
-- search_text comes after the columns the narrow scopes read and before the long texts only
-- the detail view needs, so a scan decodes as little of a row as it can.
create table recipe (
    id integer primary key check (id between 1 and 2147483647),
    name text not null default '',
    initials text not null default '',
    source text not null default '',
    effect text not null default '',
    ingredients text not null default '',
    herb_text text not null default '',
    search_text text not null default '',
    preparation text not null default '',
    usage text not null default '',
    caution text not null default '');

create table recipe_detail (
    id integer primary key,
    recipe_id integer not null references recipe(id),
    herb text not null default '',
    dose text not null default '',
    remark text not null default '',
    herb_initials text not null default '');

create table favorite (
    id integer primary key,
    recipe_id integer not null references recipe(id),
    note text not null default '',
    created_at text not null default '');

create table search_history (
    id integer primary key autoincrement,
    keyword text not null,
    scope integer not null check (scope between 0 and 5),
    hit_count integer not null default 0,
    searched_at text not null default '');

create table meta (key text primary key, value text) without rowid;

create index recipe_detail_recipe on recipe_detail(recipe_id, id);
-- Covers the herb scope's exists() so it never reads the table itself.
create index recipe_detail_herb on recipe_detail(recipe_id, herb, herb_initials);
create index favorite_recipe on favorite(recipe_id);
-- Covering indexes of the narrow search scopes: the engine reads the name and the searched
-- texts from these instead of every page of the formula table, whose bulk is search_text and
-- the detail texts. The id comes first so that a search reads them in the order of its hits
-- and stops at its limit.
create index recipe_name_search on recipe(id, name, initials);
create index recipe_source_search on recipe(id, source, name);
create index recipe_effect_search on recipe(id, effect, name);
create index recipe_herb_search on recipe(id, ingredients, herb_text, name);
