/*
 * Holds the help text of qbank itself and of its eleven commands as string views over raw string
 * literals, which last as long as the program runs. There is no logic here: the texts state the
 * arguments, exclusions and defaults that command_options.cpp checks or passes on, so a change to
 * an option usually belongs in both places. The include matters beyond its types: a const object
 * at namespace scope is private to its file unless an extern declaration came first, so without
 * the header other files could not link to these texts.
 */
#include "qbank/cli/command_line_help.h"

// Laid out as the help of a getopt_long program: a synopsis, what the command does, its
// arguments, its options in groups, and notes; no line wider than 80 columns. The tests
// compare them byte for byte with the reference texts in tests/qbank/help.

namespace qbank {

// The literal starts right after the opening parenthesis and ends with the line break before the
// closing one, so the text has no blank first line and ends in a newline. Everything between
// counts as text, a backslash or a comment sign included. A new command needs a line here, a
// constant of its own and its extern in the header; the constants below stand in the order of this
// list. The exit statuses are the general ones: lint also uses 1 for a finding and diff for a
// pending change, which is why those two texts state their own.
const std::string_view kMainHelp = R"help(Usage: qbank [-h | --help] [--version] COMMAND [ARGUMENTS]

Inspect, check, lint, restore, export and import the quiz's question bank files
(dane<LEVEL>.dat, one per prize level) from the command line.

Commands:
  status    One row per prize level: its file, its records and any damage
  show      The questions of one file, decoded from Windows-1250
  restore   Make every question of some levels, or of all, available again
  export    A level's records as an .xlsx workbook, CSV or JSON, without loss
  import    Build a level's file from an .xlsx, CSV or JSON file
  add       Append new questions from an .xlsx, CSV or JSON pack to a level
  check     Check every prize level's file as import would check it
  lint      The questions as a maintainer sees them: duplicates, blanks, ...
  diff      What an import of a file would change in a level; writes nothing
  history   The level files that qbank replaced, kept in .qbank-history
  undo      Put a level's file back as the history kept it

Options:
  -h, --help     Print this help and exit (-? and /? ask for it too)
      --version  Print qbank's version and exit

Run 'qbank COMMAND --help' for the arguments and options of a command.
Exit status: 0 when all went well, 1 on a damaged or unreadable file, 2 on a
usage error.

In a Windows console, output redirected to a pipe or a file is written in the
console's code page with CRLF line ends, as more, type and findstr read it;
--json and exported files stay UTF-8, and QBANK_UTF8=1 writes all as UTF-8.
)help";

// The two options besides --help are the two values that statusOptions reads, and the synopsis
// names no argument. Because the bar is drawn to the scale of the largest level, bars compare
// across rows: a level with half as many available and used questions as the largest gets a bar
// half as long. Dropped records are counted in the row but are no part of the bar. The characters
// depend on where the output goes, so a script should take --json, which has no bar at all.
const std::string_view kStatusHelp = R"help(Usage: qbank status [OPTIONS]

One row per prize level: the level's file, whether it exists, its records
(available, used, dropped), a bar of its available and used questions to the
scale of the largest level, and any damage. The bar is drawn with block
characters on a console or a UTF-8 terminal, and as # (available) and . (used)
into a pipe or a file; JSON has none.

Options:
      --dir DIR   Folder of the question bank (default: the working folder)
      --json      Write JSON for scripts
  -h, --help      Print this help and exit
)help";

// The two filters split a file without overlap or remainder: Available 1 is available, and any
// other value, 0 or 2 alike, is used. That is why showOptions refuses both flags together and
// takes neither of them as ShowFilter::All. LEVEL and FILE share one argument, which showOptions
// hands on as typed, so the ending .dat named here is what tells a reader which of the two an
// argument will be taken for.
const std::string_view kShowHelp = R"help(Usage: qbank show [OPTIONS] LEVEL|FILE

The questions of one question bank file, decoded from Windows-1250.

Arguments:
  LEVEL           A prize level: its file dane<LEVEL>.dat in the bank's folder
  FILE            The path of a file whose name ends in .dat

Which questions:
      --used       Only the questions already used (Available not 1)
      --available  Only the available questions (Available 1)
                   (--used and --available exclude each other)

Options:
      --dir DIR    Folder of the question bank (default: the working folder)
      --json       Write JSON for scripts
  -h, --help       Print this help and exit
)help";

// The two synopsis forms are exclusive, and restoreOptions refuses both at once as well as
// neither. Restoring also drops records, since those whose Status is not 1 are not kept; --dry-run
// shows how many before anything is written. Levels are handled one after the other, not as a
// unit: if 200 fails in "restore 100 200 500", then 100 is already restored and 500 is untouched.
// This differs from import --all, which commits its levels together. The name --no-history is too
// wide for the column, so its description starts two blanks after it.
const std::string_view kRestoreHelp = R"help(Usage: qbank restore [OPTIONS] LEVEL...
   or: qbank restore [OPTIONS] --all

Make every question of the levels available again, keeping the records whose
Status is 1, as qrestore does. The levels are restored in the order given;
the first error stops the command, and the levels after it are left as they
are.

Which levels:
  LEVEL...        Prize levels (dane<LEVEL>.dat), in this order
      --all       All fifteen prize levels, 100 to 1000000

Options:
      --dir DIR   Folder of the question bank (default: the working folder)
      --dry-run   Report what would be kept and dropped, and write nothing
      --no-history  Keep no copy of the files in the history first (a
                    restore refuses to go on when the history cannot take one)
  -h, --help      Print this help and exit
)help";

// FILE means two things here: in the synopsis the bank file to read, under Output the file to
// write, which exportOptions reads as --output. In the example "2=0a01 267=ff" the first run
// starts at offset 2 and covers bytes 2 and 3 (0a and 01), and the second sets byte 267; byte 263
// and the other twelve bytes of the tail are 0 and so go unlisted. The raw column is what lets an
// import give back the same bytes, so its description must follow the record layout. The rule
// against CSV with --all is not tested in exportOptions, which passes the format on as typed.
const std::string_view kExportHelp = R"help(Usage: qbank export [OPTIONS] LEVEL|FILE
   or: qbank export [OPTIONS] --all

Every record of a level's file (dane<LEVEL>.dat), in file order, as an .xlsx
workbook, CSV or JSON that a spreadsheet or a text editor opens. A FILE, the
path of a question bank file or of a backup of one (dane<LEVEL>.dat.~qr...),
is exported under the name of the level file it belongs to, so that it can be
looked at in a spreadsheet before it is settled.

With --all, every prize level that has a file, in prize order: one sheet per
level, named after its file (dane100.dat ... dane1000000.dat), or with
--format json one file {"levels": [{"file": ..., "questions": [...]}, ...]}.
A level without a file is left out (and named on standard error). CSV holds
one level and is refused with --all.

Output:
  -o, --output FILE    Write to FILE instead of standard output (- for
                       standard output)
      --format FORMAT  csv, json or xlsx (default: from FILE's name, else csv)
      --all            Every level into one workbook or JSON file

Options:
      --dir DIR        Folder of the question bank (default: the working
                       folder)
  -h, --help           Print this help and exit

The rows: status, number, question, answer1..answer4, extra, available, raw.
Texts are decoded from Windows-1250 to UTF-8. raw holds every byte that
belongs to no field (the gap bytes 2, 3 and 263, the tail 267-279, the bytes
of each text field beyond its length) as blank-separated runs OFFSET=HEX
(e.g. "2=0a01 267=ff"); it is empty when they are all 0.

CSV is UTF-8 with a byte-order mark, commas and CRLF line ends. JSON is
{"file": ..., "questions": [...]} with the key names of show --json, plus
extra and raw. xlsx is one sheet with the CSV's columns, every text and raw a
text cell that a spreadsheet keeps as it is. CSV export warns on standard
error about texts that a spreadsheet would change on opening (1/2, 0012,
1,000, 2,50, 50%, $5): one line per kind of change, with the locales where it
happens (en-US, pl-PL), how many texts, and the first three by record.

Importing an export gives the same file, byte for byte, except where a text is
exactly a spreadsheet's error value (#N/A, Err:509, ...): export writes it and
warns, and import refuses it, since no question or answer means that; correct
it in the file before importing.

FILE is written whole through a temporary file and a rename; a link named
FILE is replaced itself, never written through. FILE is never a question bank
file: not a level's file nor any file of the bank's own names (leftovers and
backups), in any folder, nor another name of one. A failed write, to FILE or
to standard output, is an error (exit status 1).
)help";

// The longest of the texts, because import states the rules for values that diff and add refer
// back to. The ranges are those of unsigned fields of two bytes (status, extra), four (number) and
// one (available), so 65535 is the last status accepted and 65536 is too large. Windows-1250 has
// one byte per character, so 150 and 25 limit bytes as well as characters. On leftover bytes: if
// an answer of 5 characters becomes one of 8, the sixth to eighth bytes of its field now hold
// text, and what raw listed for them is dropped. With --all, importOptions refuses --new-level,
// --other-level, --sheet and --encoding, but still takes --allow-empty.
const std::string_view kImportHelp = R"help(Usage: qbank import [OPTIONS] LEVEL FILE
   or: qbank import [OPTIONS] --all FILE

Build a level's file (dane<LEVEL>.dat) from an .xlsx, CSV or JSON file as
export writes it. Every problem is reported, and nothing is written unless
there is none.

With --all, FILE is a whole bank as export --all writes it: every sheet (or
JSON level) goes to the level its name says. Every sheet is read and checked
first (a sheet named after no prize level's file is refused); a problem is
reported with its sheet and cell, and then nothing is written. The levels that
change are then committed together: a crash or a kill at any moment leaves
either every level as it was or every level as imported, and the next qbank
command (or qrestore's restore) finishes or undoes a commit that ended early.
Each replaced level is kept in the history, as a single import keeps it.

Arguments:
  LEVEL                The prize level
  FILE                 The rows: .xlsx, .csv or .json; - for standard input

Input:
      --format FORMAT  csv, json or xlsx (default: from FILE's name; for
                       standard input, from what it holds)
      --encoding ENC   A CSV file's character set when it has no byte-order
                       mark: utf-8 (the default) or windows-1250
      --sheet NAME     The sheet of an .xlsx file to read (default: the one
                       named for the level's file, or the only one)

Checks:
      --new-level      LEVEL is none of the fifteen prize levels and has no
                       file yet: make its file
      --other-level    Take a JSON file or a sheet that names another level's
                       file
      --allow-empty    Take a file of no records: the level is left empty
      --all            FILE holds every level (one sheet, or JSON level, each)

Options:
      --dir DIR        Folder of the question bank (default: the working
                       folder)
      --dry-run        Check FILE, report what would change, record by
                       record (as qbank diff does), and write nothing
      --no-history     Keep no copy of the replaced file in the history (an
                       import refuses to go on when the history cannot take
                       one: a read-only or full disk, a file in its place)
  -h, --help           Print this help and exit

Texts are encoded to Windows-1250 (150 characters for the question, 25 for an
answer); status and extra run from 0 to 65535, number from 0 to 4294967295,
available from 0 to 255; at most 3500 records.

A CSV file may separate its fields with commas, semicolons or tabs (as its
header line shows), and may be UTF-8, UTF-16 with a byte-order mark, or
Windows-1250 with --encoding windows-1250 (refused for a file that is valid
UTF-8 with letters beyond ASCII, which it would garble). JSON is always UTF-8,
and an .xlsx file names its own encoding: --encoding is refused for both.
Blank lines are skipped.

An .xlsx file is read from the sheet named for the level's file
(dane<LEVEL>.dat), never from a sheet by its place; a place is named by its
cell (B7). A number typed into a text column is taken as the digits the
spreadsheet shows; a date, time, percentage, amount of money or other
formatted number there is refused, as is a number of more than 15 significant
digits. A text that is exactly a spreadsheet error value (#N/A, Err:509, ...)
is refused. A text of a CSV file or workbook that may be what a spreadsheet
left in place of another (46024, a date's day number) is imported with a
warning, one line per kind.

Where an edited text is now longer than it was, it covers the leftover bytes
that raw lists for its field: the text is written and those bytes are dropped
(import says how many). The level's file is replaced through a temporary
file, as a restore does, so a failure never leaves half a file.
)help";

// Numbers are given out above both the bank and the pack: if the highest in the bank is 1042 and
// the pack itself uses 1050, two records without a number become 1051 and 1052. The two refusals
// look at different records: a repeated question counts among records whose status is 1, a
// repeated number among records of any status, and --allow-duplicates lifts the first one alone.
// The limit is for the level after the add, so a level of 3490 records takes at most 10 more.
// Since the level is replaced while it still holds what the add read, a change made in between is
// not overwritten.
const std::string_view kAddHelp = R"help(Usage: qbank add [OPTIONS] LEVEL FILE

Append the questions of a pack (an .xlsx, CSV or JSON file) to a level's file
(dane<LEVEL>.dat), after the records it holds. The pack has the columns of an
export, in their order; it may leave out number, status, available and raw. A
record without a number takes the next free one: one above the highest number
in the bank (all fifteen levels) and in the pack, in the pack's order. Left
out, status and available are 1 and raw is empty (every byte beyond the texts
is 0). The pack is read and checked as import reads a file, and nothing is
written unless there is no problem.

Refused, with their places, and then nothing is written:
  - a question that the bank holds already, in any level, or that the pack
    holds twice: the same question as lint compares them (capitals, blanks,
    quotes and dashes aside), among the records whose status is 1; with
    --allow-duplicates they are added all the same, and named as warnings
  - a number that a record of the bank (of any status) or of the pack has
  - more than 3500 records in the level after the add
A pack of no questions adds nothing: it is said, the exit status is 0, and
no file is written and no history kept.

Arguments:
  LEVEL                The prize level
  FILE                 The pack: .xlsx, .csv or .json; - for standard input

Input:
      --format FORMAT  csv, json or xlsx (default: from FILE's name; for
                       standard input, from what it holds)
      --encoding ENC   A CSV file's character set when it has no byte-order
                       mark: utf-8 (the default) or windows-1250
      --sheet NAME     The sheet of an .xlsx file to read (default: the one
                       named for the level's file, or the only one)

Checks:
      --allow-duplicates
                       Add questions that the bank or the pack holds already
      --new-level      LEVEL is none of the fifteen prize levels and has no
                       file yet: make its file
      --other-level    Take a JSON file or a sheet that names another level's
                       file

Options:
      --dir DIR        Folder of the question bank (default: the working
                       folder)
      --dry-run        Check FILE, report what would be added, record by
                       record (as qbank diff does), and write nothing
      --no-history     Keep no copy of the replaced file in the history (an
                       add refuses to go on when the history cannot take one)
  -h, --help           Print this help and exit

The level's file is kept in the history first, as import keeps it, and then
replaced through a temporary file, only while it still holds what the add
read: qbank undo LEVEL puts it back as it was.
)help";

// The argument list may be empty, and that is a request of its own: all prize levels, with a
// missing file not counted as a problem. checkOptions passes the list on without a look for slips,
// because the path of a file such as dane500.dat is a proper argument here, unlike for import or
// undo. Backups and temporary files are taken too, so that a leftover can be judged before it is
// put to use; the text of show names files ending in .dat alone.
const std::string_view kCheckHelp = R"help(Usage: qbank check [OPTIONS] [LEVEL|FILE]...

Check question bank files as import would check them: one line per problem,
then how to settle each kind of problem, once. Without arguments every prize
level's file is checked, and a missing level file is not a problem.

Arguments:
  LEVEL       A prize level: its file dane<LEVEL>.dat in the bank's folder
  FILE        The path of a file whose name ends in .dat, or a backup or
              temporary file of one (dane<LEVEL>.dat.~qr...)

Options:
      --dir DIR   Folder of the question bank (default: the working folder)
  -h, --help      Print this help and exit
)help";

// A finding gives both the place and the number of a record: in the example, #3 is the third
// record of level 200 and 7 is the number stored in it. The ignore list goes by number, so an
// entry still holds after the record has moved within its file; few-available concerns a whole
// level and therefore takes *. As an example of the comparison, "Rzeka: Odra" and "rzeka  odra"
// are the same question: the capitals fold, the colon reads as a blank, and the two blanks become
// one. The default of 10 is typed into this text, while lintOptions leaves the default of
// LintOptions in place, so the two must agree.
const std::string_view kLintHelp = R"help(Usage: qbank lint [OPTIONS] [LEVEL]...

The questions of the levels (default: every prize level) as a quiz maintainer
sees them: one line per finding, with its level, place (#1 is the file's first
record), number and a short quote, grouped by kind, then a count of each kind.
Writes nothing. A level without a file is left out.

Kinds:
  duplicate          The same question and four answers as an earlier record,
                     in this level or an earlier one
  same-question      The same question as an earlier record, other answers
  same-answers       Two or more answers of one question the same
  empty-text         An empty question or answer (or only blanks and marks)
  blanks             Leading, trailing or doubled blanks
  control-character  A control character, or a byte Windows-1250 leaves
                     undefined
  shared-number      A number that an earlier record of the levels has
  few-available      A level with fewer available questions (Status 1,
                     Available 1) than --min-available

Texts are the same when they read the same with capitals folded (Polish
letters stay apart from plain ones: A-ogonek is a-ogonek, not a), quotes,
brackets and . , ; : ! ? read as blanks, dashes as -, and blanks squeezed.

Arguments:
  LEVEL...               Prize levels (dane<LEVEL>.dat), in this order

Options:
      --all-records      Judge the records whose Status is not 1 as well
                         (those the quiz never asks, by default left out)
      --min-available N  The fewest available questions a level may have
                         (default: 10)
      --ignore FILE      Keep quiet about the findings FILE lists, one a
                         line LEVEL:NUMBER:KIND (500:1042:duplicate), NUMBER *
                         for all of a level's (500:*:few-available); # starts
                         a comment
      --dir DIR          Folder of the question bank (default: the working
                         folder)
      --json             Write JSON for scripts
  -h, --help             Print this help and exit

Example:
  qbank lint 100 200 --min-available 5
  200 #3 number 7: duplicate: question "Stolica Polski to:", as 100 #1
  number 2 with the same answers

Exit status: 0 when there is no finding, 1 when there is one or a file is
damaged, 2 on a usage error or an ignore list that cannot be read.
)help";

// In the sample summary the file before the import holds 3 + 41 + 2 + 3440 = 3486 records and the
// one after it 12 + 41 + 2 + 3440 = 3495, within the limit of 3500 that import states. The order
// of the matching rules decides what a reader sees: a record that keeps its unique number but gets
// a new text is one "~", not a "-" and a "+", while a number that occurs twice in a file settles
// nothing and leaves the pair to content, then to question text. Exit status 1 reports a
// difference, not a failure, so scripts must treat 2 as the error.
const std::string_view kDiffHelp = R"help(Usage: qbank diff [OPTIONS] LEVEL FILE
   or: qbank diff [OPTIONS] --all FILE

What an import of FILE would change in the level's file, record by record.
Nothing is written. With --all, FILE is a whole bank as export --all writes
it: the changes of every level that would change, then the questions that
moved from one level to another (the same number and content, removed from
one sheet and added to another).

Arguments:
  LEVEL                The prize level (dane<LEVEL>.dat)
  FILE                 The rows, .xlsx, .csv or .json; - for standard input

Input:
      --format FORMAT  csv, json or xlsx (default: from FILE's name; csv for -)
      --encoding ENC   utf-8 or windows-1250: a CSV file's character set when
                       it has no byte-order mark (default: utf-8)
      --other-level    Take a file that names another level's file
      --all            FILE holds every level (one sheet, or JSON level, each)

Output:
      --stat           The summary line alone
      --json           Write JSON for scripts

Options:
      --dir DIR        Folder of the question bank (default: the working folder)
  -h, --help           Print this help and exit

The summary line comes first: "+12 -3 ~41 moved 2, 3440 unchanged" (added,
removed, changed, moved and unchanged records). Then one line per record: "+"
added, "-" removed, "~" changed (each field that differs below it, old -> new,
texts as export writes them), "moved" (the same record at another place), with
its place and number. Records are matched by their number where it occurs once
in each file, then by content (every byte but the number), then by question
text; each pair says which rule matched.

Exit status: 0 when an import would change nothing, 1 when it would change
something, 2 on a usage error or when the two cannot be compared.
)help";

// The count for --keep is per level, not for the folder: with --keep 3 and two levels of 5 kept
// files each, 4 files go and 6 stay. Naming a LEVEL confines both the list and the pruning to it.
// historyOptions refuses --prune without --keep and the reverse, so a prune cannot run on a count
// nobody gave; 0 is a count it accepts. "Newest" goes by the number at the front of the file name,
// so a copy made while the clock was wrong still ranks by when it was taken.
const std::string_view kHistoryHelp = R"help(Usage: qbank history [OPTIONS] [LEVEL]
   or: qbank history [OPTIONS] --prune --keep N [LEVEL]

The level files that qbank import, restore and undo replaced. Before one of
them replaces a level's file, the file is kept whole in the folder
.qbank-history beside the level files, which the quiz never reads, as
<number>-<time>-dane<LEVEL>-<command>.dat. The number is the history's own and
sets its order; the time (in UTC) is only shown, so a clock that was wrong
changes no order. The list shows each kept file, oldest first: its id, level,
command, time, records, and how many records differ from the level's file now;
a kept file that is damaged or a link is marked. Nothing is removed unless
--prune asks. A command that must keep a copy and cannot (a history folder that
takes no file, a full disk, a file in its place) replaces nothing unless given
--no-history; only where the bank's folder takes no new folder do the commands
work all the same and say that no history was kept.

Arguments:
  LEVEL           Only this level's files (default: every level)

Pruning:
      --prune     Remove kept files: all but the newest N of each level
      --keep N    How many of each level's newest files --prune keeps

Options:
      --dir DIR   Folder of the question bank (default: the working folder)
  -h, --help      Print this help and exit
)help";

// A second undo reverses the first because of the copy made in between: with A in the history and
// B as the level's file, undo puts A back and keeps B, which is then the newest kept file, so the
// next undo brings B back. With --no-history B is not kept, and that way back is gone. To go back
// more than one step, --to is needed, since repeated undo without it swaps the same two contents.
const std::string_view kUndoHelp = R"help(Usage: qbank undo [OPTIONS] LEVEL

Put a level's file back as the history kept it: the newest kept file, or the
one --to names. The level's file is replaced through a temporary file, as
import does, and the file it replaces is kept in the history first, so a
second undo puts it back again.

Arguments:
  LEVEL           The prize level (dane<LEVEL>.dat)

Options:
      --to ID     The kept file to put back, as qbank history names it
                  (default: the level's newest)
      --dir DIR   Folder of the question bank (default: the working folder)
      --no-history  Keep no copy of the file it replaces (an undo refuses to
                    go on when the history cannot take one)
  -h, --help      Print this help and exit
)help";

}  // namespace qbank
