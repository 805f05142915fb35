#pragma once
#include <string>
#include <typeinfo>

// The class name as written in the code ("MessageBox"), without namespaces.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}
