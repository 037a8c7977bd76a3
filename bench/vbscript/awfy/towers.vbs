' The towers of Hanoi with thirteen disks kept as linked piles.
Class TowersDisk
    Public Size
    Public NextDisk
End Class

Class Towers
    Private piles, movesDone

    Public Function Run()
        ReDim piles(2)
        Set piles(0) = Nothing
        Set piles(1) = Nothing
        Set piles(2) = Nothing
        BuildTowerAt 0, 13
        movesDone = 0
        MoveDisks 13, 0, 1
        Run = movesDone
    End Function

    Private Sub PushDisk(disk, pile)
        Dim top
        Set top = piles(pile)
        If Not top Is Nothing Then
            If disk.Size >= top.Size Then Err.Raise 5, , "Cannot put a big disk on a smaller one"
        End If
        Set disk.NextDisk = top
        Set piles(pile) = disk
    End Sub

    Private Function PopDiskFrom(pile)
        Dim top
        Set top = piles(pile)
        If top Is Nothing Then Err.Raise 5, , "Attempting to remove a disk from an empty pile"
        Set piles(pile) = top.NextDisk
        Set top.NextDisk = Nothing
        Set PopDiskFrom = top
    End Function

    Private Sub MoveTopDisk(fromPile, toPile)
        PushDisk PopDiskFrom(fromPile), toPile
        movesDone = movesDone + 1
    End Sub

    Private Sub BuildTowerAt(pile, disks)
        Dim i, disk
        For i = disks To 0 Step -1
            Set disk = New TowersDisk
            disk.Size = i
            Set disk.NextDisk = Nothing
            PushDisk disk, pile
        Next
    End Sub

    Private Sub MoveDisks(disks, fromPile, toPile)
        Dim otherPile
        If disks = 1 Then
            MoveTopDisk fromPile, toPile
        Else
            otherPile = (3 - fromPile) - toPile
            MoveDisks disks - 1, fromPile, otherPile
            MoveTopDisk fromPile, toPile
            MoveDisks disks - 1, otherPile, toPile
        End If
    End Sub
End Class

Function Benchmark()
    Dim t
    Set t = New Towers
    Benchmark = t.Run()
End Function

Function VerifyResult(result)
    VerifyResult = (result = 8191)
End Function
