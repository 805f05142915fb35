#pragma once

class Animator;

// Code attached to one state of an Animator: it hears when the machine
// enters the state, every frame while it stays there, and when it leaves.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator) { (void)animator; }
    virtual void OnStateUpdate(Animator& animator) { (void)animator; }
    virtual void OnStateExit(Animator& animator) { (void)animator; }
};
