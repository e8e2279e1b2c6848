// GCC's Objective-C runtime header, which Debian's GNUstep is built on, made readable to
// clang: its one inline function reaches into `id`, which clang's own `id` does not allow, so
// it is compiled under another name with a type that has that field, and declared plainly.
#pragma once

#include <objc/objc.h>

struct objc_object_fields {
    Class class_pointer;
};
#define object_getClass(unused) gcc_object_getClass(struct objc_object_fields* object)
#include_next <objc/runtime.h>
#undef object_getClass

Class object_getClass(id object);
