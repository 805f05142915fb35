/*
 * Set stores the state before switching the two looks, and OnClick notifies listeners only
 * afterwards.
 */
#include "dialogs/ToggleBtn.h"

void ToggleBtn::Set(bool value) {
    isCheck = value;
    if (GameObject* on = obj_Check.Get()) on->SetActive(value);
    if (GameObject* off = obj_Uncheck.Get()) off->SetActive(!value);
}

void ToggleBtn::OnClick() {
    Set(!isCheck);
    onValueChanged.Invoke();
}
