Sub Form_Show()
 Chart.Load "SELECT substr('JanFebMarAprMayJunJulAugSepOctNovDec', " & _
  "3 * CAST(strftime('%m', o.OrderDate) AS INTEGER) - 2, 3) AS Month, " & _
  "ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Sales FROM Orders o " & _
  "JOIN OrderLines l ON l.OrderID = o.OrderID " & _
  "GROUP BY strftime('%m', o.OrderDate) ORDER BY strftime('%m', o.OrderDate)", 0
End Sub
Sub Form_Refresh()
 Form_Show
End Sub
