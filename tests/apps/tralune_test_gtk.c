// A GTK 3 window for the accessibility tests: a text view with several paragraphs and a password
// entry. Usage: tralune-test-gtk [--at X,Y] [--print-geometry] [--print-keys] [TEXT-FILE].
// Prints "ready" once the window is drawn; with --print-geometry, then one line per paragraph:
// "paragraph N X Y WIDTH HEIGHT" in root-window pixels.
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "TestText.h"

typedef struct {
    GtkTextView* view;
    gboolean printGeometry;
    gboolean printKeys;
    gboolean announced;
} App;

// With --print-keys: "key NAME" for every key press that reaches the text view.
static gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    (void)widget;
    (void)data;
    const char* name = gdk_keyval_name(event->keyval);
    printf("key %s\n", name ? name : "?");
    fflush(stdout);
    return FALSE;
}

static void printParagraphs(App* app) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(app->view);
    GdkWindow* textWindow = gtk_text_view_get_window(app->view, GTK_TEXT_WINDOW_TEXT);
    int originX = 0, originY = 0;
    gdk_window_get_origin(textWindow, &originX, &originY);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    int number = 0;
    while (!gtk_text_iter_is_end(&start)) {
        GtkTextIter end = start;
        if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
        if (!gtk_text_iter_equal(&start, &end)) {
            // Every character's box, not just the first and last: a glyph from a fallback font
            // (or the missing-glyph box) can stand taller than the rest of its line.
            int top = G_MAXINT, bottomEdge = G_MININT, left = 0;
            gboolean first = TRUE;
            for (GtkTextIter at = start; gtk_text_iter_compare(&at, &end) < 0;
                 gtk_text_iter_forward_char(&at)) {
                GdkRectangle box;
                gtk_text_view_get_iter_location(app->view, &at, &box);
                if (first) left = box.x;
                first = FALSE;
                if (box.y < top) top = box.y;
                if (box.y + box.height > bottomEdge) bottomEdge = box.y + box.height;
            }
            int x = 0, y = 0, bottomX = 0, bottom = 0;
            gtk_text_view_buffer_to_window_coords(app->view, GTK_TEXT_WINDOW_TEXT, left, top, &x,
                                                  &y);
            gtk_text_view_buffer_to_window_coords(app->view, GTK_TEXT_WINDOW_TEXT, left, bottomEdge,
                                                  &bottomX, &bottom);
            const int width = gtk_widget_get_allocated_width(GTK_WIDGET(app->view));
            printf("paragraph %d %d %d %d %d\n", ++number, originX + x, originY + y, width - x,
                   bottom - y);
        }
        if (!gtk_text_iter_forward_line(&start)) break;
    }
}

static gboolean announce(gpointer data) {
    App* app = data;
    printf("ready\n");
    if (app->printGeometry) printParagraphs(app);
    fflush(stdout);
    return G_SOURCE_REMOVE;
}

static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    (void)widget;
    (void)cr;
    App* app = data;
    if (!app->announced) {
        app->announced = TRUE;
        // After this frame, so that the layout the geometry comes from is the one on screen.
        g_idle_add(announce, app);
    }
    return FALSE;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    App app = {NULL, FALSE, FALSE, FALSE};
    const char* path = NULL;
    int left = 0, top = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--print-geometry") == 0) {
            app.printGeometry = TRUE;
        } else if (strcmp(argv[i], "--print-keys") == 0) {
            app.printKeys = TRUE;
        } else if (strcmp(argv[i], "--at") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d,%d", &left, &top) != 2) {
                fprintf(stderr, "tralune-test-gtk: --at takes X,Y\n");
                return 2;
            }
        } else {
            path = argv[i];
        }
    }
    gchar* text = NULL;
    if (path) {
        GError* error = NULL;
        if (!g_file_get_contents(path, &text, NULL, &error)) {
            fprintf(stderr, "tralune-test-gtk: %s\n", error->message);
            g_error_free(error);
            return 1;
        }
    } else {
        text = g_strdup(TRALUNE_TEST_TEXT);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Tralune GTK test");
    gtk_window_set_default_size(GTK_WINDOW(window), 500, 360);
    gtk_window_move(GTK_WINDOW(window), left, top);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 8);
    gtk_container_add(GTK_CONTAINER(window), box);

    GtkWidget* password = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(password), FALSE);
    gtk_entry_set_text(GTK_ENTRY(password), TRALUNE_TEST_PASSWORD);
    gtk_box_pack_start(GTK_BOX(box), password, FALSE, FALSE, 0);

    GtkWidget* scrolled = gtk_scrolled_window_new(NULL, NULL);
    gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 8);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), 8);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text, -1);
    g_free(text);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    app.view = GTK_TEXT_VIEW(view);
    if (app.printKeys) g_signal_connect(view, "key-press-event", G_CALLBACK(onKeyPress), &app);

    g_signal_connect_after(window, "draw", G_CALLBACK(onDraw), &app);
    gtk_widget_show_all(window);
    // Typed keys go to the text, never to the password.
    gtk_widget_grab_focus(view);
    gtk_main();
    return 0;
}
