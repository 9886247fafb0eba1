/*
 * Keeps head, tail and count in step, so appending and splicing need no walk through the nodes. A
 * list must go through InitLinkedList before use and DestroyList at the end. Iterators are bare
 * node pointers and dangle once their list is destroyed.
 */
#include "foundation/LinkedList.h"

#include "platform/core/Memory.h"

void InitLinkedList(LinkedList* list, LinkedListDisposeProc disposeData)
{
    if (!list)
        return;
    list->head = list->tail = nullptr;
    list->count = 0;
    list->disposeData = disposeData;
}

OSErr AddToTail(LinkedList* list, void* data)
{
    // Null data is refused, so a null from GetListItemData can only mean the end of the list.
    if (!list || !data)
        return paramErr;
    auto* node = reinterpret_cast<LinkedListNode*>(NewPtr(sizeof(LinkedListNode)));
    if (!node)
        return MemError() ? MemError() : OSErr(memFullErr);
    node->next = nullptr;
    node->data = data;
    if (list->tail)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
    ++list->count;
    return noErr;
}

void GetListIterator(const LinkedList* list, ListIterator* iterator)
{
    // With a null list the iterator keeps its old value, so callers should set it to null first.
    if (list && iterator)
        *iterator = list->head;
}

void NextListItem(ListIterator* iterator)
{
    if (iterator && *iterator)
        *iterator = (*iterator)->next;
}

void* GetListItemData(ListIterator iterator) { return iterator ? iterator->data : nullptr; }

void InsertList(LinkedList* destination, LinkedList* source, ListIterator position)
{
    // The callbacks must match because the moved data will be disposed of by the destination's.
    if (!destination || !source || !source->head || destination->disposeData != source->disposeData)
        return;
    if (!destination->head) {
        destination->head = source->head;
        destination->tail = source->tail;
    } else if (!position) {
        source->tail->next = destination->head;
        destination->head = source->head;
    } else {
        // The position must be a node of the destination; this is not checked. Inserting X, Y into
        // A, B after A gives A, X, Y, B; after B, Y becomes the new tail.
        source->tail->next = position->next;
        position->next = source->head;
        if (position == destination->tail)
            destination->tail = source->tail;
    }
    destination->count += source->count;
    source->head = source->tail = nullptr;
    source->count = 0;
    // The source loses its callback too, so it needs InitLinkedList before it is filled again.
    source->disposeData = nullptr;
}

void DestroyList(LinkedList* list)
{
    if (!list)
        return;
    for (LinkedListNode* node = list->head; node;) {
        // Read before the node is freed.
        LinkedListNode* next = node->next;
        if (list->disposeData)
            list->disposeData(node->data);
        DisposePtr(reinterpret_cast<Ptr>(node));
        node = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
    list->disposeData = nullptr;
}
