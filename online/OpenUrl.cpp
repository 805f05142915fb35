/*
 * Passes a button's click to ParentalGate with the address held at that moment.
 */
#include "online/OpenUrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "online/ParentalGate.h"

void OpenUrl::Awake() {
    if (Button* button = Owner().GetComponent<Button>()) button->onClick.AddListener(this, &OpenUrl::OnClick);
}

void OpenUrl::OnClick() { ParentalGate::OpenURL(url); }
