// The red-screen texts. Titles are unique within a table; the bag and the
// last draw refer to rows by title.
#include "windows/textes_rouges.h"

#include <array>

namespace kavro {
namespace {

// The array size is written out by hand and has to follow the rows: one row too many does not
// compile, while one too few compiles and leaves an empty title and subtitle that can be drawn.
// mettre_minutes finds its text by exact capitals, so "3 MINUTES" and "THREE MINUTES" must keep
// that spelling, and "20 MINUTES" is left alone. A row saying "13 MINUTES" would be changed too,
// since it contains "3 MINUTES".
const std::array<MessageRouge, 31> normal_en{{
    {"SLACKER", "THE CLOCK SAW THAT"},
    {"PATHETIC", "3 MINUTES WITHOUT MOVING. SERIOUSLY?"},
    {"BROKIE", "THIS IS WHY YOU'RE BROKE"},
    {"HELLO?", "YOUR KEYBOARD MISSES YOU"},
    {"WAKE UP", "THE LEADERBOARD DOESN'T CARE ABOUT YOUR NAP"},
    {"MOVE", "EVERY SECOND HERE IS DELETED"},
    {"SOFT", "REAL GRINDERS DON'T STOP"},
    {"NOT TODAY", "YOUR CLAN IS WORKING. YOU'RE NOT"},
    {"CAUGHT", "STARING AT THE WALL DOESN'T COUNT"},
    {"GET BACK", "YOUR TIMER JUST LOST 3 MINUTES"},
    {"DAYDREAMING", "DREAMS DON'T PAY RENT"},
    {"NO CAP", "THIS BREAK IS COSTING YOU"},
    {"ASLEEP?", "EVEN YOUR SCREEN IS BORED"},
    {"TICK TOCK", "THE DAY WON'T WAIT FOR YOU"},
    {"LOSER", "YOUR FRIENDS ARE 20 MINUTES AHEAD"},
    {"DEAD", "THREE MINUTES. NOTHING. NOTHING."},
    {"COOKED", "YOUR STREAK IS BURNING. NOT THE GOOD WAY"},
    {"GHOST", "WE CAN'T SEE YOU WORKING"},
    {"LAZY", "THE COUCH IS WINNING"},
    {"FOCUS UP", "YOUR GOALS CALLED. THEY'RE DISAPPOINTED"},
    {"BENCHED", "THE TEAM PLAYS WITHOUT YOU"},
    {"RIP", "YOUR FLAME IS DYING WHILE YOU SCROLL"},
    {"REALLY?", "THAT'S NOT A BREAK, THAT'S A HOBBY"},
    {"WASTED", "TIME YOU WILL NEVER GET BACK"},
    {"LAST PLACE", "THAT'S WHERE THIS IS HEADING"},
    {"SNOOZE", "NOBODY GETS RICH ASLEEP"},
    {"ZERO HOURS", "THAT'S YOUR NEW NICKNAME"},
    {"AFK", "AWAY FROM KAVRO. AWAY FROM RESULTS"},
    {"NO EXCUSES", "HANDS ON THE KEYBOARD. NOW"},
    {"GAME OVER?", "NOT IF YOU MOVE RIGHT NOW"},
    {"CLOCK'S OFF", "AND SO ARE YOU"},
}};

// The rows are not translations of normal_en line by line, and there are 41 against 31, so an
// index from one table means nothing in the other: 35 is a row here and past the end there. Six
// titles are spelled the same in both tables (BROKIE, WAKE UP, LOSER, SOFT, RIP, AFK). These are
// the ones a saved bag keeps when the language changes. The sentence-case rows are out of reach of
// mettre_minutes, which looks for capitals.
const std::array<MessageRouge, 41> normal_fr{{
    {"BROKIE", "Voilà pourquoi ton compte est à découvert."},
    {"WAKE UP", "Le classement se fiche de ta sieste."},
    {"LOSER", "Tes amis ont vingt minutes d'avance."},
    {"SOFT", "Les vrais bosseurs ne s'arrêtent pas."},
    {"DEBOUT", "Ton clavier s'ennuie de toi."},
    {"ALLÔ ?", "Ton écran se demande où tu es."},
    {"FAINÉANT", "Le canapé est en train de gagner."},
    {"PRIS", "Fixer le mur ne compte pas."},
    {"RIP", "Ta flamme meurt pendant que tu scrolles."},
    {"SÉRIEUX ?", "Ce n'est plus une pause, c'est un loisir."},
    {"FANTÔME", "On ne te voit pas travailler."},
    {"RÊVEUR", "Les rêves ne paient pas le loyer."},
    {"TIC TAC", "LA JOURNÉE NE T'ATTENDRA PAS"},
    {"FRAGILE", "3 MINUTES SANS BOUGER. SÉRIEUX ?"},
    {"ENDORMI ?", "MÊME TON ÉCRAN S'ENNUIE"},
    {"CUIT", "TA SÉRIE BRÛLE. PAS DANS LE BON SENS"},
    {"SUR LE BANC", "L'ÉQUIPE JOUE SANS TOI"},
    {"BOUGE", "CHAQUE SECONDE ICI PART À LA POUBELLE"},
    {"PERDU", "DU TEMPS QUE TU NE REVERRAS JAMAIS"},
    {"DERNIER", "C'EST LÀ QUE ÇA TE MÈNE"},
    {"ZÉRO EXCUSE", "LES MAINS SUR LE CLAVIER. MAINTENANT"},
    {"REVIENS", "TON CHRONO VIENT DE PERDRE 3 MINUTES"},
    {"AFK", "LOIN DU KAVRO. LOIN DES RÉSULTATS"},
    {"ROUPILLON", "PERSONNE NE S'ENRICHIT EN DORMANT"},
    {"GAME OVER ?", "PAS SI TU BOUGES MAINTENANT"},
    {"TON CLAN BOSSE", "TOI, NON"},
    {"CONCENTRE-TOI", "TES OBJECTIFS SONT DÉÇUS"},
    {"NUL", "TROIS MINUTES. RIEN. RIEN."},
    {"ALLEZ", "LE CHRONO N'ATTEND QUE TOI"},
    {"GASPILLÉ", "ENCORE UNE MINUTE À LA POUBELLE"},
    {"HÉ HO", "LE TRAVAIL NE VA PAS SE FAIRE TOUT SEUL"},
    {"LÂCHEUR", "TES POTES CONTINUENT SANS TOI"},
    {"PAUSE ÉTERNELLE", "ÇA COMMENCE À SE VOIR"},
    {"« PAUSE »", "ON SAIT TOUS LES DEUX QUE NON"},
    {"À LA TRAÎNE", "LE CLASSEMENT S'ÉLOIGNE"},
    {"DISTRAIT", "TON ATTENTION EST PARTIE SANS TOI"},
    {"ZÉRO HEURE", "C'EST TON NOUVEAU SURNOM"},
    {"RÉVEILLE-TOI", "LA JOURNÉE FILE SANS TOI"},
    {"PLUS VITE", "CHAQUE MINUTE COMPTE. SAUF CELLES-CI"},
    {"TOUJOURS LÀ ?", "TON BUREAU T'ATTEND"},
    {"DERNIÈRE CHANCE", "UN GESTE ET ÇA REPART"},
}};

// No row here names a number of minutes, so these texts read the same for any delay. Renaming a
// title makes tirer_dans drop the old one from a saved bag, and the new one joins at the next
// refill.
const std::array<MessageRouge, 8> calme_en{{
    {"STILL THERE?", "Touch the mouse and your session goes on."},
    {"BACK TO IT", "Your work is waiting where you left it."},
    {"PAUSE?", "Time without a gesture doesn't count."},
    {"CAN'T FAKE THE KAVRO", "Only real work counts here."},
    {"COME BACK", "One gesture and the session goes on."},
    {"TIMER STOPPED", "It starts again as soon as you work."},
    {"FOCUS", "The kavro doesn't do itself."},
    {"BACK?", "Time counts from your first gesture."},
}};

// "REVIENS" is also a title of normal_fr. That does no harm, because each tone has its own draw
// file and titles need to be unique only within one table.
const std::array<MessageRouge, 8> calme_fr{{
    {"TU ES LÀ ?", "Touche la souris et ta session continue."},
    {"ON REPREND", "Ton travail t'attend là où tu l'as laissé."},
    {"PAUSE ?", "Le temps sans geste ne compte pas."},
    {"CAN'T FAKE THE KAVRO", "Seul le vrai travail compte ici."},
    {"REVIENS", "Un geste et la session continue."},
    {"CHRONO ARRÊTÉ", "Il repart dès que tu bosses."},
    {"FOCUS", "Le kavro ne se fait pas tout seul."},
    {"DE RETOUR ?", "Le temps compte dès ton premier geste."},
}};

}  // namespace

// The span points into constant arrays that live as long as the program, so callers may keep it.
// An index from tirer_dans is valid only in the table asked for with the same two flags.
std::span<const MessageRouge> table_messages(bool calme, bool francais) {
  if (calme) return francais ? std::span<const MessageRouge>(calme_fr) : std::span<const MessageRouge>(calme_en);
  // The two arrays differ in size and so in type. The explicit spans give both branches of the
  // conditional one common type.
  return francais ? std::span<const MessageRouge>(normal_fr) : std::span<const MessageRouge>(normal_en);
}

}  // namespace kavro
