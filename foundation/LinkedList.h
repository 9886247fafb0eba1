// A small singly linked list of untyped data pointers, with an optional disposal
// callback for the data. The caller owns the list record (usually on its stack); the
// nodes come from the pointer heap.
#pragma once

#include "platform/core/MacTypes.h"

struct LinkedListNode {
    LinkedListNode* next;
    void* data;
};

using LinkedListDisposeProc = void (*)(void* data);

struct LinkedList {
    LinkedListNode* head;
    LinkedListNode* tail;
    UInt32 count;
    LinkedListDisposeProc disposeData;
};

using ListIterator = LinkedListNode*;

void InitLinkedList(LinkedList* list, LinkedListDisposeProc disposeData);
// -50 for a null list or data; the Memory Manager's error when no node can be made.
OSErr AddToTail(LinkedList* list, void* data);
void GetListIterator(const LinkedList* list, ListIterator* iterator);
void NextListItem(ListIterator* iterator);
void* GetListItemData(ListIterator iterator);
// Moves every node of `source` into `destination`: in front of its head for a null
// position, else right after `position`. Nothing unless both lists exist, the source has
// nodes and both have the same disposal callback. The source is left empty and cleared.
void InsertList(LinkedList* destination, LinkedList* source, ListIterator position);
// Disposes of every node (and its data, through the callback) and clears the list.
void DestroyList(LinkedList* list);
