Dim list()
x = list()
list() = 1
ClN3SDim list()
