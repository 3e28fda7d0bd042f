#pragma once

/* The test applications' built-in text, shared with the tests that read it back. */

#define TRALUNE_TEST_PARAGRAPH_1                                                               \
    "The first paragraph says where the story begins: a small harbour town with a lighthouse " \
    "that has not been lit for years."
#define TRALUNE_TEST_PARAGRAPH_2                                                            \
    "The second paragraph is the one the tests point at. It runs over more than one line "  \
    "in a narrow window, so that the capture has to find the whole paragraph and not only " \
    "the line under the pointer."
#define TRALUNE_TEST_PARAGRAPH_3                                                             \
    "The third paragraph closes the story with the lighthouse shining again over the quiet " \
    "water."
#define TRALUNE_TEST_TEXT \
    TRALUNE_TEST_PARAGRAPH_1 "\n\n" TRALUNE_TEST_PARAGRAPH_2 "\n\n" TRALUNE_TEST_PARAGRAPH_3
#define TRALUNE_TEST_PASSWORD "hunter2 secret password"
