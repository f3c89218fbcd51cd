#pragma once
/// \file
/// Splitting a line of text into words, one word at a time from the front.

/// Takes the first word off the front of `text` (blanks before it skipped) into `word`, leaving
/// the rest of the line in `text`. A word ends at `separator`, a tab, a newline or the end; a
/// newline ends the text. Returns 0, with an empty word and `text` unchanged, when no word is
/// left, else 1. `word` must have room for the whole text.
int GetWord(char* text, char* word, char separator);
/// As above, with the space as separator.
int GetWord(char* text, char* word);
