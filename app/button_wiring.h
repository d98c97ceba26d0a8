#pragma once

// Which field holds catalogue button n and which handler its click runs, for a form class of
// either front end (fields Button1..Button28, handlers Button1Click..Button28Click), in the order
// of the entries. Written out once here, so that a front end walks a table instead of naming 28
// buttons.

#include <array>

#include "catalogue/catalogue.h"

namespace orvinta {

template <class Form>
struct ButtonWiring {
  decltype(&Form::Button1) field;
  decltype(&Form::Button1Click) handler;
};

template <class Form>
constexpr std::array<ButtonWiring<Form>, kEntryCount> ButtonWirings() noexcept {
  return {{
      {&Form::Button1, &Form::Button1Click},   {&Form::Button2, &Form::Button2Click},
      {&Form::Button3, &Form::Button3Click},   {&Form::Button4, &Form::Button4Click},
      {&Form::Button5, &Form::Button5Click},   {&Form::Button6, &Form::Button6Click},
      {&Form::Button7, &Form::Button7Click},   {&Form::Button8, &Form::Button8Click},
      {&Form::Button9, &Form::Button9Click},   {&Form::Button10, &Form::Button10Click},
      {&Form::Button11, &Form::Button11Click}, {&Form::Button12, &Form::Button12Click},
      {&Form::Button13, &Form::Button13Click}, {&Form::Button14, &Form::Button14Click},
      {&Form::Button15, &Form::Button15Click}, {&Form::Button16, &Form::Button16Click},
      {&Form::Button17, &Form::Button17Click}, {&Form::Button18, &Form::Button18Click},
      {&Form::Button19, &Form::Button19Click}, {&Form::Button20, &Form::Button20Click},
      {&Form::Button21, &Form::Button21Click}, {&Form::Button22, &Form::Button22Click},
      {&Form::Button23, &Form::Button23Click}, {&Form::Button24, &Form::Button24Click},
      {&Form::Button25, &Form::Button25Click}, {&Form::Button26, &Form::Button26Click},
      {&Form::Button27, &Form::Button27Click}, {&Form::Button28, &Form::Button28Click},
  }};
}

}  // namespace orvinta
