/*
 * Builds a GTK message window and runs it in a nested loop until it is answered.
 */
#include "platform/linux/dialogue_erreur.h"

#include <gtk/gtk.h>

namespace kavro {

void montrer_erreur_bloquante(int& argc, char**& argv, const std::string& titre, const std::string& texte,
                              const std::string& bouton) {
  // Read when the display is opened, so it has to come before gtk_init_check.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) return;
  GtkWidget* dialogue = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s",
                                               titre.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialogue), bouton.c_str(), GTK_RESPONSE_CLOSE);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialogue), "%s", texte.c_str());
  gtk_window_set_title(GTK_WINDOW(dialogue), "Kavro");
  gtk_window_set_position(GTK_WINDOW(dialogue), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialogue), TRUE);
  gtk_dialog_run(GTK_DIALOG(dialogue));
  // No main loop runs after the dialog: pending events are handled by hand so the window leaves
  // the screen.
  gtk_widget_destroy(dialogue);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace kavro
