"""The advertising scenery's places in a town for the scene generator: each branch's child "bear"
where its leaflet bear stands, the aeroplane "Airplane" (its first child, the model, hidden until the
advertising stage shows it) and the airship "场景/feiting_01a" (hidden likewise). The trucks need no
place of their own: they start at their branch's arrival point and drive on the street network.
"""
import scenegen as sg

# Beside the branch's door on the pavement, clear of the arrival point riders use; facing the street.
BEAR_SPOT = (4.0, 0, -5.0)
FLIGHT_HEIGHT = 40.0
AIRSHIP_HEIGHT = 34.0


def add_bear_spots(trees):
    """Appends "bear" to every branch; appended last, so the branch's first children keep their places."""
    for tree in trees:
        for child in tree.get("children", []):
            if child["name"] == tree["name"][:-len("Tree")]:
                child.setdefault("children", []).append(sg.node("bear", pos=BEAR_SPOT, rot=(0, 180, 0)))


def scenery(n, rows, trees, placed):
    """The bears' places on the branches, and the aeroplane and the airship over the town as roots."""
    add_bear_spots(trees)
    east = sg.area_x(n) + sg.HALF
    north = sg.BACK0 + rows * sg.ROW_PITCH
    mid_x = (sg.HQ_WEST + east) / 2
    plane = sg.node("Airplane", pos=(mid_x, FLIGHT_HEIGHT, north / 2), rot=(0, 90, 0), children=[
        sg.node("Airplane_Model", active=False, components=[sg.mesh("Airplane", "M_Town")])])
    ship = sg.node("场景", children=[
        sg.node("feiting_01a", pos=(east - sg.HALF, AIRSHIP_HEIGHT, north), active=False,
                components=[sg.mesh("Airship_feiting_01a", "M_Town")])])
    return [placed(plane), placed(ship)]
