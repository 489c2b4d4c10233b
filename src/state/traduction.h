#pragma once
// The interface language ("en" or "fr") and the translation table.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace kavro {

// "fr" when the first preferred language starts with "fr" (any case), else "en".
std::string choisir_langue(const std::vector<std::string>& preferees);

// Preferred languages from the environment: the first entry of LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG (first one set and not empty). "C" counts as English.
std::vector<std::string> langues_preferees_systeme();

// Chooses the language from this list instead of the environment; only has an
// effect before the first call of langue_ui (the app or a test calls it at start).
void fixer_langues_preferees(std::vector<std::string> preferees);

// The user's explicit choice ("en" or "fr", the preference "langue"); any other
// value gives the choice back to the system. Takes effect from the next text on.
void choisir_langue_utilisateur(std::string_view langue);

// Before the settings are loaded (the lines of a start that fails): the user's
// choice from the settings file, when it can be read and holds one; else the
// system's language stays.
void choisir_langue_depuis_reglages(const std::filesystem::path& fichier_reglages);

// The user's choice when there is one, else the system's language (read once, on
// first use, for the life of the process).
const std::string& langue_ui();
inline const std::string& langue_interface() { return langue_ui(); }
bool est_francais();

// The embedded table (sections en, fr, ...), parsed once; empty when unreadable.
const nlohmann::json& table_traductions();
std::string_view texte_table_traductions();

// Looks the key up in the language's section, then in "en"; a value that is not a
// text (plural and format entries) is skipped; the key itself otherwise.
std::string traduire_dans(const nlohmann::json& table, std::string_view langue, std::string_view cle);
std::string traduire(std::string_view cle);
// The translation with its "%@" replaced by `valeur`.
std::string traduire_avec(std::string_view cle, std::string_view valeur);
// The translation with its "%@" replaced by these values, in their order.
std::string traduire_avec_valeurs(std::string_view cle, std::initializer_list<std::string_view> valeurs);
// A system error as the user reads it: the common ones (full disk, read-only
// file system, no permission, no such file…) translated, any other one named
// by its symbol in a translated sentence (the system's own text is English).
std::string traduire_erreur(const std::error_code& erreur);
std::string traduire_errno(int erreur);
// "<what>: <the error>", in the language's form (French puts a space before the colon).
std::string erreur_sur(std::string_view quoi, const std::error_code& erreur);
std::string erreur_sur(std::string_view quoi, int erreur);

}  // namespace kavro
