/*
 * Puts the SkAnimation on the outer object and the figure on a child that fills it. The figure is
 * built frozen, so it holds still until that is lifted.
 */
#include "scene/IntroPart.h"

#include "engine/figure/FigureView.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "flow/SkAnimation.h"

GameObject& MakeIntro(GameObject& parent, const Layout& layout) {
    GameObject& intro = MakeRect(parent, "Intro", layout);
    intro.AddComponent<SkAnimation>();
    FigureView& figure = MakeRect(intro, "Figure_Intro", Layout::Fill()).AddComponent<FigureView>();
    figure.skeletonData = Resources::Load<SkeletonData>("Figures/Intro");
    figure.freeze = true;
    return intro;
}
