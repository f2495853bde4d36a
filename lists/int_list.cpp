/*
 * Keeps a doubly linked chain of nodes that it allocates and frees itself. Removal acts on the
 * current position, so SeekTo or RemoveAll sets that first.
 */
#include "lists/int_list.h"

IntList::IntList() : first(nullptr), last(nullptr), current(nullptr), count(0) {}

IntList::~IntList() {
    if (first != nullptr) {
        RemoveAll();
    }
}

int32_t IntList::Append(int32_t value) {
    IntListNode* node = new IntListNode{value, last, nullptr};
    if (last != nullptr) {
        last->next = node;
    } else {
        first = node;
    }
    last = node;
    return count++;
}

void IntList::SeekTo(uint32_t index) {
    current = first;
    for (uint32_t i = 0; i < index && current != nullptr; ++i) {
        current = current->next;
    }
}

void IntList::RemoveCurrent() {
    IntListNode* node = current;
    if (node == nullptr) {
        return;
    }
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        first = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        last = node->previous;
    }
    // Must come before the delete, because node->next is gone afterwards.
    current = node->next;
    delete node;
    --count;
}

void IntList::RemoveAll() {
    while (first != nullptr) {
        // Removing the head moves first to the next node, or to null after the last, which ends
        // the loop.
        current = first;
        RemoveCurrent();
    }
    current = nullptr;
}
